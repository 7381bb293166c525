// SPDX-License-Identifier: GPL-3.0-or-later
// The tone through PulseAudio's simple API (served by PulseAudio and by PipeWire alike), in a
// module of its own so that the sound library loads at the first beep. Writing and draining a
// stream block, so a worker thread plays; the caller only hands it the tone. Where no sound
// server answers, the fallback (the system beep) runs on the caller's thread instead.

#include <pulse/error.h>
#include <pulse/simple.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <thread>
#include <vector>

#include "system/tone.h"

namespace {

constexpr int kSampleRate = 44100;
// How long closing waits for a tone still playing or a server still answering before it
// leaves the worker to finish on its own.
constexpr auto kCloseWait = std::chrono::seconds(2);

std::vector<qint16> sineSamples(int hertz, int milliseconds) {
    const int count = kSampleRate * qMax(milliseconds, 0) / 1000;
    std::vector<qint16> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double phase = 2.0 * std::numbers::pi * hertz * i / kSampleRate;
        samples[static_cast<std::size_t>(i)] = static_cast<qint16>(std::sin(phase) * 12000.0);
    }
    return samples;
}

struct Request {
    int hertz = 0;
    int milliseconds = 0;
};

// What the caller and the worker share; it outlives a worker left running at close.
struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Request> pending;  // a newer beep replaces one not yet started
    bool closing = false;
    bool noServer = false;
    bool finished = false;
};

class PulseTone : public Tone {
public:
    explicit PulseTone(tone_module::Fallback fallback)
        : fallback_(fallback), context_(QCoreApplication::instance()) {}

    ~PulseTone() override {
        if (!worker_.joinable()) {
            return;
        }
        std::unique_lock lock(shared_->mutex);
        shared_->closing = true;
        shared_->changed.notify_all();
        const bool done =
            shared_->changed.wait_for(lock, kCloseWait, [this] { return shared_->finished; });
        lock.unlock();
        if (done) {
            worker_.join();
        } else {
            worker_.detach();
        }
    }

    void beep(int hertz, int milliseconds) override {
        std::unique_lock lock(shared_->mutex);
        if (shared_->noServer) {
            lock.unlock();
            fallback_();
            return;
        }
        shared_->pending = Request{hertz, milliseconds};
        if (!worker_.joinable()) {
            worker_ = std::thread(&PulseTone::play, shared_, fallback_, context_);
        }
        shared_->changed.notify_all();
    }

private:
    // Runs the fallback from the worker on the application's own thread.
    static void fallBackLater(tone_module::Fallback fallback, QObject* context) {
        if (context != nullptr) {
            QMetaObject::invokeMethod(context, fallback, Qt::QueuedConnection);
        }
    }

    static pa_simple* connect() {
        pa_sample_spec sampleFormat{};
        sampleFormat.format = PA_SAMPLE_S16NE;
        sampleFormat.rate = kSampleRate;
        sampleFormat.channels = 1;
        int error = 0;
        return pa_simple_new(nullptr, "zachet", PA_STREAM_PLAYBACK, nullptr, "warning tone",
                             &sampleFormat, nullptr, nullptr, &error);
    }

    static void play(std::shared_ptr<Shared> shared, tone_module::Fallback fallback,
                     QObject* context) {
        pa_simple* stream = nullptr;
        std::unique_lock lock(shared->mutex);
        while (true) {
            shared->changed.wait(lock, [&] { return shared->closing || shared->pending; });
            if (shared->closing) {
                break;
            }
            const Request request = *shared->pending;
            shared->pending.reset();
            lock.unlock();

            bool connectFailed = false;
            if (stream == nullptr) {
                stream = connect();
                connectFailed = stream == nullptr;
            }
            bool played = false;
            if (stream != nullptr) {
                const std::vector<qint16> samples =
                    sineSamples(request.hertz, request.milliseconds);
                int error = 0;
                played = pa_simple_write(stream, samples.data(), samples.size() * sizeof(qint16),
                                         &error) == 0 &&
                         pa_simple_drain(stream, &error) == 0;
                if (!played) {
                    // The server went away; the next beep connects afresh.
                    pa_simple_free(stream);
                    stream = nullptr;
                }
            }

            lock.lock();
            if (!played && !shared->closing) {
                // No server now means none for the rest of the run: later beeps fall back at once.
                shared->noServer = shared->noServer || connectFailed;
                fallBackLater(fallback, context);
            }
        }
        lock.unlock();
        if (stream != nullptr) {
            pa_simple_free(stream);
        }
        lock.lock();
        shared->finished = true;
        shared->changed.notify_all();
    }

    tone_module::Fallback fallback_;
    QObject* context_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::thread worker_;
};

}  // namespace

extern "C" Q_DECL_EXPORT Tone* zachet_make_audio_tone(tone_module::Fallback fallback) {
    return new PulseTone(fallback);
}
