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
#include "bench/Support/FrameMarks.h"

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
// picture is told apart by a sample of its pixels (the test pattern moves in every frame);
// with marked frames, also by its number, so that pictures never painted can be counted.
class PaintedFrames : public QObject {
public:
    void Watch(CWnd& wnd) {
        QWidget* widget = wnd.GetQWidget();
        const int order = static_cast<int>(windows_.size());
        Entry entry;
        entry.hwnd = wnd.GetSafeHwnd();
        entry.order = order;
        windows_[widget] = entry;
        widget->installEventFilter(this);
    }
    // From now on also read each new picture's frame number (FrameMarks.h) and count the
    // numbers skipped; the stream's numbers run 0 to loopFrames - 1 and start again.
    void CountMarks(int loopFrames) { loopFrames_ = loopFrames; }
    void Reset() {
        clock_.start();
        for (auto& [widget, entry] : windows_) {
            entry.painted = entry.skipped = entry.unread = 0;
            entry.firstMs = entry.lastMs = 0;
            entry.lastMark = -1;
        }
    }
    // Since the last Reset, in the order the windows were watched.
    std::vector<long> Counts() const {
        return InWatchOrder([](const Entry& e) { return e.painted; });
    }
    // Since the last Reset, per window in watch order: the pictures due at frameRate from its
    // first new picture to its last, less those it painted. Counted between its own pictures,
    // so the edges of the measured time (a picture in flight when it starts or ends) do not
    // count; a screen that falls further behind the stream does.
    std::vector<long> Missing(int frameRate) const {
        return InWatchOrder([frameRate](const Entry& e) {
            const long due =
                e.painted == 0 ? 0 : std::lround((e.lastMs - e.firstMs) * frameRate / 1000.0) + 1;
            return std::max(0L, due - e.painted);
        });
    }
    // Since the last Reset, per window in watch order: the stream's pictures between its first
    // and last painted one that it never painted (with CountMarks).
    std::vector<long> Skipped() const {
        return InWatchOrder([](const Entry& e) { return e.skipped; });
    }
    // Since the last Reset, of all windows: the new pictures whose number could not be read or
    // was the one painted before, which Skipped cannot account for.
    long Unread() const {
        long unread = 0;
        for (const auto& [widget, entry] : windows_) unread += entry.unread;
        return unread;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        const auto it = windows_.find(static_cast<QWidget*>(object));
        if (it == windows_.end()) return false;
        auto surface = WindowRegistry::Instance().Surface(it->second.hwnd, false);
        if (!surface) return false;
        uint64_t hash = 1469598103934665603ull;
        int mark = -1;
        surface->ReadFrame([&](const uint8_t* pixels, int w, int h, int stride, const RECT*) {
            const auto* words = reinterpret_cast<const uint32_t*>(pixels);
            const size_t count = static_cast<size_t>(stride / 4) * h;
            for (size_t i = 0; i < count; i += 97) {
                if (static_cast<int>(i % (stride / 4)) < w)
                    hash = (hash ^ words[i]) * 1099511628211ull;
            }
            if (loopFrames_ > 0) mark = ReadFrameMark(pixels, w, h, stride);
        });
        Entry& entry = it->second;
        if (hash != entry.last) {
            const double now = clock_.isValid() ? clock_.nsecsElapsed() / 1e6 : 0;
            if (entry.painted++ == 0) entry.firstMs = now;
            entry.lastMs = now;
            CountSkipped(entry, mark);
        }
        entry.last = hash;
        return false;
    }

private:
    struct Entry {
        HWND hwnd = 0;
        uint64_t last = 0;
        long painted = 0;
        long skipped = 0;
        long unread = 0;
        int lastMark = -1;  // of the last new picture since Reset
        int order = 0;
        double firstMs = 0;  // of the first and last new picture since Reset
        double lastMs = 0;
    };
    template <typename Value>
    std::vector<long> InWatchOrder(Value value) const {
        std::vector<std::pair<int, long>> ordered;
        for (const auto& [widget, entry] : windows_)
            ordered.emplace_back(entry.order, value(entry));
        std::sort(ordered.begin(), ordered.end());
        std::vector<long> values;
        for (const auto& o : ordered) values.push_back(o.second);
        return values;
    }
    // The numbers between the last picture's and this one's were never painted; the numbers
    // start again where the stream loops.
    void CountSkipped(Entry& entry, int mark) {
        if (loopFrames_ <= 0) return;
        if (mark < 0 || mark >= loopFrames_ || mark == entry.lastMark) {
            ++entry.unread;
            return;
        }
        if (entry.lastMark >= 0)
            entry.skipped += (mark - entry.lastMark + loopFrames_) % loopFrames_ - 1;
        entry.lastMark = mark;
    }

    std::map<QWidget*, Entry> windows_;
    QElapsedTimer clock_;
    int loopFrames_ = 0;  // 0: no marks read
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

// The CPU seconds of `copies` ffmpeg programs at once, each on one thread reading the program
// stream `loops` more times after the first, with `output` the options after the input.
inline double FfmpegCpuSeconds(const std::string& stream, int loops, int copies,
                               const std::vector<std::string>& output) {
    std::vector<std::string> argv = {"ffmpeg",
                                     "-v",
                                     "error",
                                     "-nostdin",
                                     "-threads",
                                     "1",
                                     "-filter_threads",
                                     "1",
                                     "-stream_loop",
                                     std::to_string(loops),
                                     "-f",
                                     "mpeg",
                                     "-i",
                                     stream};
    argv.insert(argv.end(), output.begin(), output.end());
    argv.insert(argv.end(), {"-f", "null", "-"});
    std::vector<pid_t> programs;
    for (int n = 0; n < copies; ++n) {
        const pid_t pid = quillo_bench_support::Spawn(argv, -1, -1);
        if (pid < 0) throw std::runtime_error("cannot start ffmpeg");
        programs.push_back(pid);
    }
    double cpu = 0;
    bool failed = false;
    for (pid_t pid : programs) {
        int status = 0;
        rusage usage{};
        while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        cpu += CpuSeconds(usage);
    }
    if (failed) throw std::runtime_error("ffmpeg failed");
    return cpu;
}

// Per program per second of video: the difference of a looped and a single run (the least of
// `runs` each), so that neither the start nor the stream analysis counts.
inline double FfmpegCpuPerSecond(const std::string& stream, int seconds, int copies, int runs,
                                 const std::vector<std::string>& output) {
    constexpr int kLoops = 2;
    double once = 1e9, looped = 1e9;
    for (int run = 0; run < runs; ++run) {
        once = std::min(once, FfmpegCpuSeconds(stream, 0, copies, output));
        looped = std::min(looped, FfmpegCpuSeconds(stream, kLoops, copies, output));
    }
    return (looped - once) / copies / (kLoops * seconds);
}

// Decoding alone: `copies` programs at once, as many as the windows that play the stream.
inline double DecodeAloneCpuPerSecond(const std::string& stream, int seconds, int copies) {
    return FfmpegCpuPerSecond(stream, seconds, copies, 1, {});
}

// One program decoding the stream and converting every picture to 32-bit BGRA at
// width x height, as the players convert a picture for its window.
inline double ReferenceCpuPerSecond(const std::string& stream, int seconds, int width, int height) {
    const std::string scale =
        "scale=" + std::to_string(width) + ":" + std::to_string(height) + ":flags=bilinear";
    return FfmpegCpuPerSecond(stream, seconds, 1, 3, {"-vf", scale, "-pix_fmt", "bgra"});
}

}  // namespace kvbench
