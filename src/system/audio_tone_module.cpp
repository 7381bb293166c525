// SPDX-License-Identifier: GPL-3.0-or-later
// The tone through Qt Multimedia, in a module of its own so that the audio libraries load at the
// first beep. The audio output opens at the first beep too; where none works, the system beep.

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <cmath>
#include <memory>
#include <numbers>

#include "system/tone.h"

namespace {

constexpr int kSampleRate = 44100;

QAudioFormat toneFormat() {
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

QByteArray sineSamples(int hertz, int milliseconds) {
    const int count = kSampleRate * milliseconds / 1000;
    QByteArray samples(count * 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<qint16*>(samples.data());
    for (int i = 0; i < count; ++i) {
        const double phase = 2.0 * std::numbers::pi * hertz * i / kSampleRate;
        out[i] = static_cast<qint16>(std::sin(phase) * 12000.0);
    }
    return samples;
}

class MultimediaTone : public Tone {
public:
    void beep(int hertz, int milliseconds) override {
        if (!openOutput()) {
            QApplication::beep();
            return;
        }
        sink_->stop();
        buffer_->close();
        samples_ = sineSamples(hertz, milliseconds);
        buffer_->setData(samples_);
        buffer_->open(QIODevice::ReadOnly);
        sink_->start(buffer_.get());
        if (sink_->error() != QAudio::NoError) {
            QApplication::beep();
        }
    }

private:
    bool openOutput() {
        if (sink_) {
            return true;
        }
        if (outputFailed_) {
            return false;
        }
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull() || !device.isFormatSupported(toneFormat())) {
            outputFailed_ = true;
            return false;
        }
        sink_ = std::make_unique<QAudioSink>(device, toneFormat());
        buffer_ = std::make_unique<QBuffer>();
        return true;
    }

    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<QBuffer> buffer_;
    QByteArray samples_;
    bool outputFailed_ = false;
};

}  // namespace

extern "C" Q_DECL_EXPORT Tone* zachet_make_audio_tone() {
    return new MultimediaTone;
}
