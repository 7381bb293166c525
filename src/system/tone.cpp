#include "system/tone.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QtEndian>
#include <cmath>
#include <numbers>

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

}  // namespace

AudioTone::AudioTone() = default;
AudioTone::~AudioTone() = default;

bool AudioTone::openOutput() {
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

void AudioTone::beep(int hertz, int milliseconds) {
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
