// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/tone.h"

#include <QString>

#include "system/module_loader.h"

AudioTone::AudioTone(tone_module::Fallback systemBeep) : systemBeep_(systemBeep) {}
AudioTone::~AudioTone() = default;

void AudioTone::beep(int hertz, int milliseconds) {
    if (!audio_ && !moduleFailed_) {
        const auto entry =
            module_loader::resolve(QString::fromLatin1(tone_module::kName), tone_module::kEntry);
        if (entry.function != nullptr) {
            audio_.reset(
                reinterpret_cast<tone_module::MakeTone>(entry.function)(systemBeep_));
        }
        moduleFailed_ = !audio_;
    }
    if (!audio_) {
        systemBeep_();
        return;
    }
    audio_->beep(hertz, milliseconds);
}
