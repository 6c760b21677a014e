// A talkback of 60 s (or --seconds N) whose device sends every block straight back: the
// microphone and speakers are devices without sound that run at the sample rate in real time
// (--scale N runs them N times faster). Prints the blocks played against the blocks captured.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Business/Talkback/TalkBackSession.h"
#include "Business/Talkback/TalkbackAudio.h"
#include "Platform/Audio/FakePcmBackend.h"

namespace {

// The device answers each block with the same block.
class EchoChannel : public ITalkBackChannel {
public:
    long StartTalkBack(const char*, TalkbackDataCallback callback, void* user) override {
        play_ = callback;
        user_ = user;
        return 1;
    }
    long StopTalkBack(long) override { return 0; }
    long SendTalkBackData(long handle, unsigned char* data, int length) override {
        if (handle < 0) return -1;
        ++sent;
        auto* session = static_cast<TalkBackSession*>(user_);
        if (session->PushDataToAudioMedia(data, static_cast<size_t>(length)) != 0) ++dropped;
        std::lock_guard<std::mutex> guard(lock_);
        done_.notify_all();
        return 0;
    }
    void WaitSent(long count) {
        std::unique_lock<std::mutex> lock(lock_);
        done_.wait(lock, [&] { return sent >= count; });
    }

    std::atomic<long> sent{0};
    std::atomic<long> dropped{0};

private:
    TalkbackDataCallback play_ = nullptr;
    void* user_ = nullptr;
    std::mutex lock_;
    std::condition_variable done_;
};

double Arg(int argc, char** argv, const char* name, double fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atof(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = Arg(argc, argv, "--seconds", 60);
    const double scale = Arg(argc, argv, "--scale", 1);
    const long blocks =
        static_cast<long>(seconds * talkback::kSampleRate * 2 / talkback::kBlockBytes);

    auto fake = std::make_unique<kvaudio::FakePcmBackend>();
    kvaudio::FakePcmBackend& backend = *fake;
    backend.SetPace(scale);
    EchoChannel channel;
    TalkBackSession session(channel, std::move(fake));

    const auto start = std::chrono::steady_clock::now();
    if (session.StartTalkBack("bench") < 0) {
        std::fprintf(stderr, "talkback did not start\n");
        return 1;
    }
    channel.WaitSent(blocks);
    const long sent = channel.sent;
    const long dropped = channel.dropped;
    // Every block that was queued reaches the speakers.
    const bool allPlayed =
        backend.WaitPlayed(static_cast<size_t>(sent - dropped) * talkback::kBlockBytes);
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    session.StopTalkBack();

    std::printf(
        "talkback of %.0f s of voice in %.1f s: %ld blocks captured and sent, %ld dropped, "
        "queued blocks %s\n",
        seconds, elapsed, sent, dropped, allPlayed ? "all played" : "NOT ALL PLAYED");
    const double ratio = sent > 0 ? static_cast<double>(sent - dropped) / sent : 0;
    std::printf("blocks played / blocks captured: %.4f (target 1.0)%s\n", ratio,
                ratio >= 1.0 && allPlayed ? "" : " UNDER TARGET");
    return 0;
}
