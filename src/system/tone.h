#pragma once
// The warning tone: a sine of a given frequency and length. It never blocks and never fails
// the handler that asks for it.

#include <QByteArray>
#include <memory>

class Tone {
public:
    virtual ~Tone() = default;
    virtual void beep(int hertz, int milliseconds) = 0;
};

class QAudioSink;
class QBuffer;

// Plays the tone through Qt Multimedia; falls back to the system beep where no audio output
// works. The audio output opens at the first beep, not at start-up.
class AudioTone : public Tone {
public:
    AudioTone();
    ~AudioTone() override;
    void beep(int hertz, int milliseconds) override;

private:
    bool openOutput();

    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<QBuffer> buffer_;
    QByteArray samples_;
    bool outputFailed_ = false;
};
