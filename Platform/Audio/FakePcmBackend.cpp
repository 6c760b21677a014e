/*
 * Simulates a capture and a playback device in memory. The backend and its streams share one
 * State, whose lock guards the fields and whose single condition variable wakes both sides. The
 * test pushes capture bytes, stalls playback and waits for results, while stream threads take
 * blocks from the capture queue or append them to the played bytes. Streams hold the State by
 * shared_ptr, so they may outlive the backend.
 */
#include "Platform/Audio/FakePcmBackend.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>

namespace kvaudio {

using SteadyClock = std::chrono::steady_clock;

namespace {
// Long enough for a loaded machine, short enough that a broken test ends.
constexpr auto kWaitLimit = std::chrono::seconds(10);
}  // namespace

struct FakePcmBackend::State {
    mutable std::mutex lock;
    std::condition_variable changed;
    bool captureMissing = false;              // guarded by lock
    bool playbackMissing = false;             // guarded by lock
    double pace = 0;                          // guarded by lock
    std::deque<char> captured;                // guarded by lock
    // This count and stalledTransfers cover transfers inside their wait, which is how the Wait
    // methods know that a stream thread has arrived there.
    int waitingReads = 0;                     // guarded by lock
    bool stalled = false;                     // guarded by lock
    int stalledTransfers = 0;                 // guarded by lock
    std::string played;                       // guarded by lock
    std::optional<PcmFormat> captureFormat;   // guarded by lock
    std::optional<PcmFormat> playbackFormat;  // guarded by lock
    int openStreams = 0;                      // guarded by lock
};

namespace {

class FakeStream : public PcmStream {
public:
    // The default format gives 16000 * 1 * 16 / 8 = 32000 bytes per second. The constructor runs
    // with the State's lock held by Open, so it must not take that lock itself.
    FakeStream(std::shared_ptr<FakePcmBackend::State> state, bool capture, const PcmFormat& format)
        : state_(std::move(state)),
          capture_(capture),
          bytesPerSecond_(format.sampleRate * format.channels * format.bitsPerSample / 8),
          due_(SteadyClock::now()) {}
    // Balances the increment made in Open.
    ~FakeStream() override {
        std::lock_guard<std::mutex> guard(state_->lock);
        --state_->openStreams;
        state_->changed.notify_all();
    }

    bool Transfer(void* bytes, int length) override {
        // One lock spans pacing and the move itself; the waits inside release it, so the test side
        // can get in meanwhile.
        std::unique_lock<std::mutex> lock(state_->lock);
        if (!Pace(lock, length)) return false;
        return capture_ ? Read(lock, static_cast<char*>(bytes), length)
                        : Write(lock, static_cast<const char*>(bytes), length);
    }

    void Interrupt() override {
        std::lock_guard<std::mutex> guard(state_->lock);
        interrupted_ = true;
        state_->changed.notify_all();
    }

private:
    bool Pace(std::unique_lock<std::mutex>& lock, int length) {
        if (state_->pace <= 0) return !interrupted_;
        // Time is added to the previous due time, not to now, so small delays do not add up. At
        // 32000 bytes per second and pace 2, a block of 1280 bytes adds 20 ms. After a long pause
        // due_ lies in the past, and blocks pass unwaited until it catches up.
        due_ += std::chrono::duration_cast<SteadyClock::duration>(
            std::chrono::duration<double>(length / (bytesPerSecond_ * state_->pace)));
        // Timing out is the normal end of this wait. Other notifications on the shared condition
        // variable do not shorten it, as only an interrupt satisfies the predicate.
        state_->changed.wait_until(lock, due_, [this] { return interrupted_; });
        return !interrupted_;
    }

    bool Read(std::unique_lock<std::mutex>& lock, char* out, int length) {
        auto& queue = state_->captured;
        // A paced device cannot wait for data, so a short queue yields a whole block of silence.
        // With 500 bytes queued and 1280 wanted, the 500 stay for a later read.
        if (state_->pace > 0 && queue.size() < static_cast<size_t>(length)) {
            std::memset(out, 0, static_cast<size_t>(length));
            return true;
        }
        // Raised and announced before the wait, so that WaitCaptureDrained learns of it. With
        // enough data queued the wait does not release the lock, and no other thread sees the
        // raised count.
        ++state_->waitingReads;
        state_->changed.notify_all();
        state_->changed.wait(
            lock, [&] { return interrupted_ || queue.size() >= static_cast<size_t>(length); });
        --state_->waitingReads;
        // An interrupt wins over available data, and the queue keeps its bytes.
        if (interrupted_) return false;
        std::copy_n(queue.begin(), length, out);
        queue.erase(queue.begin(), queue.begin() + length);
        return true;
    }

    bool Write(std::unique_lock<std::mutex>& lock, const char* in, int length) {
        // Works like waitingReads: without a stall the lock is not released here, so
        // WaitPlaybackStalled sees the count only while a write is really held up.
        ++state_->stalledTransfers;
        state_->changed.notify_all();
        state_->changed.wait(lock, [&] { return interrupted_ || !state_->stalled; });
        --state_->stalledTransfers;
        if (interrupted_) return false;
        state_->played.append(in, static_cast<size_t>(length));
        state_->changed.notify_all();
        return true;
    }

    std::shared_ptr<FakePcmBackend::State> state_;
    const bool capture_;
    const double bytesPerSecond_;
    SteadyClock::time_point due_;  // used by the transferring thread only
    bool interrupted_ = false;     // guarded by state_->lock
};

}  // namespace

FakePcmBackend::FakePcmBackend() : state_(std::make_shared<State>()) {}
FakePcmBackend::~FakePcmBackend() = default;

std::unique_ptr<PcmStream> FakePcmBackend::Open(bool capture, const PcmFormat& format,
                                                std::string& error) {
    std::lock_guard<std::mutex> guard(state_->lock);
    // A missing device fails before its format is recorded or a stream is counted.
    if (capture ? state_->captureMissing : state_->playbackMissing) {
        error = std::string("fake sound device (") + (capture ? "capture" : "playback") +
                ") is missing";
        return nullptr;
    }
    (capture ? state_->captureFormat : state_->playbackFormat) = format;
    ++state_->openStreams;
    return std::make_unique<FakeStream>(state_, capture, format);
}

std::unique_ptr<PcmStream> FakePcmBackend::OpenCapture(const PcmFormat& format,
                                                       std::string& error) {
    return Open(true, format, error);
}

std::unique_ptr<PcmStream> FakePcmBackend::OpenPlayback(const PcmFormat& format,
                                                        std::string& error) {
    return Open(false, format, error);
}

// Only later opens are affected; a stream that is already open carries on.
void FakePcmBackend::SetCaptureMissing(bool missing) {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->captureMissing = missing;
}

void FakePcmBackend::SetPlaybackMissing(bool missing) {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->playbackMissing = missing;
}

// Open streams follow the change with their next transfer, while one already waiting for its due
// time keeps it. Zero or less means unpaced.
void FakePcmBackend::SetPace(double scale) {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->pace = scale;
}

// Pushes need not match the block size: 500 bytes and then 780 together satisfy one read of 1280.
void FakePcmBackend::PushCapture(const void* bytes, size_t length) {
    std::lock_guard<std::mutex> guard(state_->lock);
    const auto* p = static_cast<const char*>(bytes);
    state_->captured.insert(state_->captured.end(), p, p + length);
    state_->changed.notify_all();
}

bool FakePcmBackend::WaitCaptureDrained() {
    std::unique_lock<std::mutex> lock(state_->lock);
    // This needs an unpaced reader, since a paced one returns silence instead of waiting on an
    // empty queue. The pushed bytes must also fill whole blocks: 1300 bytes read in blocks of 1280
    // leave 20 queued, and the wait runs into its limit.
    return state_->changed.wait_for(
        lock, kWaitLimit, [this] { return state_->captured.empty() && state_->waitingReads > 0; });
}

// Passing false wakes the held writes, which then append their blocks.
void FakePcmBackend::StallPlayback(bool stalled) {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->stalled = stalled;
    state_->changed.notify_all();
}

bool FakePcmBackend::WaitPlaybackStalled() {
    std::unique_lock<std::mutex> lock(state_->lock);
    return state_->changed.wait_for(
        lock, kWaitLimit, [this] { return state_->stalled && state_->stalledTransfers > 0; });
}

// The played bytes are never cleared, so the target is a total over all playback streams since the
// backend was made.
bool FakePcmBackend::WaitPlayed(size_t bytes) {
    std::unique_lock<std::mutex> lock(state_->lock);
    return state_->changed.wait_for(lock, kWaitLimit,
                                    [&] { return state_->played.size() >= bytes; });
}

std::string FakePcmBackend::Played() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->played;
}

// Empty until a capture open succeeds; after that it holds the latest format, even once the stream
// is gone.
std::optional<PcmFormat> FakePcmBackend::CaptureFormat() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->captureFormat;
}

std::optional<PcmFormat> FakePcmBackend::PlaybackFormat() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->playbackFormat;
}

// An interrupted stream still counts until it is destroyed.
int FakePcmBackend::OpenStreams() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->openStreams;
}

}  // namespace kvaudio
