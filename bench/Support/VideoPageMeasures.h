#pragma once
// What the benchmarks of the video pages measure: the pictures each window really painted,
// the longest stall of the GUI thread, the process's CPU time, and the reference, the ffmpeg
// program decoding and converting the same stream on one thread.
#include <sys/resource.h>
#include <sys/wait.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/WindowRegistry.h"
#include "Platform/Ui/Wnd.h"
#include "bench/Quillo/PlatformProcess.h"

namespace kvbench {

inline double CpuSeconds(const rusage& usage) {
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

inline double OwnCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return CpuSeconds(usage);
}

// Counts, per window, the paints that showed a picture other than the one painted before: a
// picture handed over and replaced before the GUI thread painted it is not counted. The
// picture is told apart by a sample of its pixels (the test pattern moves in every frame).
class PaintedFrames : public QObject {
public:
    void Watch(CWnd& wnd) {
        QWidget* widget = wnd.GetQWidget();
        const int order = static_cast<int>(windows_.size());
        windows_[widget] = Entry{wnd.GetSafeHwnd(), 0, 0, order};
        widget->installEventFilter(this);
    }
    void Reset() {
        clock_.start();
        for (auto& [widget, entry] : windows_) entry.painted = entry.firstMs = entry.lastMs = 0;
    }
    // Since the last Reset, in the order the windows were watched.
    std::vector<long> Counts() const {
        std::vector<std::pair<int, long>> ordered;
        for (const auto& [widget, entry] : windows_) ordered.emplace_back(entry.order, entry.painted);
        std::sort(ordered.begin(), ordered.end());
        std::vector<long> counts;
        for (const auto& o : ordered) counts.push_back(o.second);
        return counts;
    }
    // Since the last Reset, per window in watch order: the pictures due at frameRate from its
    // first new picture to its last, less those it painted. Counted between its own pictures,
    // so the edges of the measured time (a picture in flight when it starts or ends) do not
    // count as lost.
    std::vector<long> Missing(int frameRate) const {
        std::vector<std::pair<int, long>> ordered;
        for (const auto& [widget, e] : windows_) {
            const long due =
                e.painted == 0 ? 0 : std::lround((e.lastMs - e.firstMs) * frameRate / 1000.0) + 1;
            ordered.emplace_back(e.order, std::max(0L, due - e.painted));
        }
        std::sort(ordered.begin(), ordered.end());
        std::vector<long> missing;
        for (const auto& o : ordered) missing.push_back(o.second);
        return missing;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        const auto it = windows_.find(static_cast<QWidget*>(object));
        if (it == windows_.end()) return false;
        auto surface = WindowRegistry::Instance().Surface(it->second.hwnd, false);
        if (!surface) return false;
        uint64_t hash = 1469598103934665603ull;
        surface->ReadFrame([&](const uint8_t* pixels, int w, int h, const RECT*) {
            const auto* words = reinterpret_cast<const uint32_t*>(pixels);
            const size_t count = static_cast<size_t>(w) * h;
            for (size_t i = 0; i < count; i += 97) hash = (hash ^ words[i]) * 1099511628211ull;
        });
        Entry& entry = it->second;
        if (hash != entry.last) {
            const double now = clock_.isValid() ? clock_.nsecsElapsed() / 1e6 : 0;
            if (entry.painted++ == 0) entry.firstMs = now;
            entry.lastMs = now;
        }
        entry.last = hash;
        return false;
    }

private:
    struct Entry {
        HWND hwnd = 0;
        uint64_t last = 0;
        long painted = 0;
        int order = 0;
        double firstMs = 0;  // of the first and last new picture since Reset
        double lastMs = 0;
    };
    std::map<QWidget*, Entry> windows_;
    QElapsedTimer clock_;
};

// The longest time the GUI thread did not come back to its event loop, less the timer's own
// period: a 5 ms timer whose ticks are timed.
class GuiStallMeter {
public:
    static constexpr int kPeriodMs = 5;
    GuiStallMeter() {
        timer_.setInterval(kPeriodMs);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 gap = clock_.restart();
            longest_ = std::max(longest_, gap - kPeriodMs);
        });
    }
    void Start() {
        longest_ = 0;
        clock_.start();
        timer_.start();
    }
    qint64 LongestMs() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

// The CPU seconds of one ffmpeg program on one thread reading the program stream `loops` more
// times after the first, decoding it and converting every picture to 32-bit BGRA at
// width x height, as the players convert a picture for its window.
inline double FfmpegCpuSeconds(const std::string& stream, int width, int height, int loops) {
    const std::string scale =
        "scale=" + std::to_string(width) + ":" + std::to_string(height) + ":flags=bilinear";
    const pid_t pid = quillo_bench_support::Spawn(
        {"ffmpeg", "-v", "error", "-nostdin", "-threads", "1", "-filter_threads", "1",
         "-stream_loop", std::to_string(loops), "-f", "mpeg", "-i", stream, "-vf", scale,
         "-pix_fmt", "bgra", "-f", "null", "-"},
        -1, -1);
    if (pid < 0) throw std::runtime_error("cannot start ffmpeg");
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("ffmpeg failed");
    return CpuSeconds(usage);
}

// Its CPU seconds per second of video: the difference of a long and a short run (the least of
// three each), so that neither its start nor its stream analysis counts.
inline double ReferenceCpuPerSecond(const std::string& stream, int seconds, int width,
                                    int height) {
    constexpr int kLoops = 4;
    double once = 1e9, looped = 1e9;
    for (int run = 0; run < 3; ++run) {
        once = std::min(once, FfmpegCpuSeconds(stream, width, height, 0));
        looped = std::min(looped, FfmpegCpuSeconds(stream, width, height, kLoops));
    }
    return (looped - once) / (kLoops * seconds);
}

}  // namespace kvbench
