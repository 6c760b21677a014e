#include "Platform/Audio/PlaySound.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Platform/Audio/SoundOutput.h"
#include "Platform/Audio/WaveFile.h"

namespace kvaudio {
namespace {

// The one sound of the process and the thread that plays it.
class FileSoundPlayer {
public:
    static FileSoundPlayer& Instance() {
        static FileSoundPlayer player;
        return player;
    }

    ~FileSoundPlayer() { Stop(); }

    void SetFactory(SoundOutputFactory factory) {
        std::lock_guard<std::mutex> guard(lock_);
        factory_ = std::move(factory);
    }

    void SetObserver(PlaySoundObserver observer) {
        std::lock_guard<std::mutex> guard(observerLock_);
        observer_ = std::move(observer);
    }

    void Observe(const std::string& file, unsigned flags) {
        PlaySoundObserver observer;
        {
            std::lock_guard<std::mutex> guard(observerLock_);
            observer = observer_;
        }
        if (observer) observer(file, flags);
    }

    bool Play(WaveSound sound, bool loop, bool wait) {
        std::unique_lock<std::mutex> guard(lock_);
        // Ending the sound before and starting this one under one lock: a caller on another
        // thread cannot start a third in between.
        EndLocked();
        std::unique_ptr<SoundOutput> output = factory_ ? factory_() : CreateSoundOutput();
        if (!output || output->Open(sound.channels, sound.bitsPerSample, sound.sampleRate) != 0) {
            return false;
        }
        stop_ = false;
        thread_ = std::thread([this, s = std::move(sound), out = std::move(output), loop]() mutable {
            Run(s, *out, loop);
            out->Close();
        });
        if (!wait) return true;
        std::thread ending = std::move(thread_);
        guard.unlock();
        // A sound played synchronously ends before the call returns.
        ending.join();
        return true;
    }

    void Stop() {
        std::lock_guard<std::mutex> guard(lock_);
        EndLocked();
    }

private:
    FileSoundPlayer() = default;

    // lock_ held. The player thread never takes lock_, so it can be waited for under it.
    void EndLocked() {
        stop_ = true;
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Run(const WaveSound& sound, SoundOutput& out, bool loop) {
        const int block = std::max(out.BufferBytes() / 4, 2 * sound.channels);
        size_t at = 0;
        std::unique_lock<std::mutex> guard(waitLock_);
        while (!stop_) {
            if (at >= sound.samples.size()) {
                if (!loop) break;
                at = 0;
            }
            const int length =
                static_cast<int>(std::min<size_t>(block, sound.samples.size() - at));
            const int taken = out.Write(sound.samples.data() + at, length);
            if (taken > 0) {
                at += static_cast<size_t>(taken);
                continue;
            }
            // The device is full: wait a little, but leave at once when stopped.
            wake_.wait_for(guard, std::chrono::milliseconds(10), [this] { return stop_.load(); });
        }
    }

    std::mutex lock_;
    SoundOutputFactory factory_;  // guarded by lock_
    std::thread thread_;          // guarded by lock_
    std::atomic<bool> stop_{true};
    std::mutex waitLock_;
    std::condition_variable wake_;
    std::mutex observerLock_;
    PlaySoundObserver observer_;  // guarded by observerLock_
};

}  // namespace

void SetPlaySoundOutputFactory(SoundOutputFactory factory) {
    FileSoundPlayer::Instance().SetFactory(std::move(factory));
}

void SetPlaySoundObserver(PlaySoundObserver observer) {
    FileSoundPlayer::Instance().SetObserver(std::move(observer));
}

void StopPlaySound() { FileSoundPlayer::Instance().Stop(); }

}  // namespace kvaudio

bool PlaySound(const char* fileName, void* /*module*/, unsigned flags) {
    auto& player = kvaudio::FileSoundPlayer::Instance();
    const std::string file = fileName ? fileName : "";
    player.Observe(file, flags);
    if (file.empty()) {
        player.Stop();
        return true;
    }
    kvaudio::WaveSound sound;
    if (!kvaudio::ReadWaveFile(file, sound)) {
        // A sound that cannot be read still ends the one before, as a new sound would.
        player.Stop();
        return false;
    }
    const bool loop = (flags & SND_LOOP) != 0;
    const bool wait = (flags & SND_ASYNC) == 0 && !loop;
    return player.Play(std::move(sound), loop, wait);
}
