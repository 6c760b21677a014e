#pragma once
// Display and decoding rates of one player: the mean over the last ten intervals between
// successive pictures. Each half is written by one thread and read by any without a lock.
#include <atomic>
#include <cstdint>
#include <functional>

class CFPSStatistics {
public:
    // Seconds of a monotonic clock.
    using Clock = std::function<double()>;

    explicit CFPSStatistics(Clock clock);
    CFPSStatistics(const CFPSStatistics&) = delete;
    CFPSStatistics& operator=(const CFPSStatistics&) = delete;

    static constexpr uint32_t kWindow = 10;

    void CountDisplayed() { display_.Count(clock_()); }
    void CountDecoded() { decoding_.Count(clock_()); }
    // A thread that starts measures from now.
    void RestartDisplay() { display_.Restart(clock_()); }
    void RestartDecoding() { decoding_.Restart(clock_()); }

    float DisplayRate() const { return display_.Rate(); }
    float DecodingRate() const { return decoding_.Rate(); }
    uint64_t DisplayCount() const { return display_.count.load(); }

private:
    struct Half {
        std::atomic<uint64_t> count{0};
        std::atomic<double> sum{0};
        double previous = 0;  // the writing thread's own
        double ring[kWindow] = {};

        void Count(double now);
        void Restart(double now) { previous = now; }
        float Rate() const;
    };

    Clock clock_;
    Half display_;
    Half decoding_;
};
