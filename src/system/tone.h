// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The warning tone: a sine of a given frequency and length. It never blocks and never fails
// the handler that asks for it.

#include <memory>

class Tone {
public:
    virtual ~Tone() = default;
    virtual void beep(int hertz, int milliseconds) = 0;
};

namespace tone_module {

// The module that plays the tone through the desktop's sound server, and its entry point: it
// returns a new tone the caller owns, which calls the fallback (on the thread that made the
// tone) for each beep no sound server played. Beeping never waits for the sound.
inline const char* const kName = "zachet_tone";
inline const char* const kEntry = "zachet_make_audio_tone";
using Fallback = void (*)();
using MakeTone = Tone* (*)(Fallback);

}  // namespace tone_module

// Plays the tone through the tone module, loaded at the first beep rather than at start-up;
// falls back to the system beep where the module or the audio output does not work. The caller
// hands in that beep (QApplication::beep), so that this layer needs no Qt Widgets.
class AudioTone : public Tone {
public:
    explicit AudioTone(tone_module::Fallback systemBeep);
    ~AudioTone() override;
    void beep(int hertz, int milliseconds) override;

private:
    tone_module::Fallback systemBeep_;
    std::unique_ptr<Tone> audio_;
    bool moduleFailed_ = false;
};
