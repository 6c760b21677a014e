// Run: QT_QPA_PLATFORM=offscreen build/bench/RewaBench
// Prints the repaint time of sixteen record sliders of 1,440 segments at 1920 pixels with its
// ratio to a plain QPainter loop filling the same rectangles in the same run (targets: at most
// 1.5 times the loop and under 16 ms), also right after a pan, when every slider lays its
// segments out again; and the CPU time of the record collector over a 5 s wait
// for a search's missing pages (target: under 1 ms).
#include <pthread.h>
#include <time.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Ui/WinStyles.h"
#include "plugins/Rewa/Axis/TimeAxisManager.h"
#include "plugins/Rewa/Query/PageCollector.h"
#include "plugins/Rewa/Records/AxisGeometry.h"
#include "plugins/Rewa/Records/RecordInfoSlider.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kRowHeight = 25;
constexpr int kSliders = 16;
constexpr int kSegments = 1440;
constexpr int kRounds = 30;  // the best of these: one round is a few milliseconds
constexpr uint32_t kDay = 1367884800;  // 2013-05-07 00:00:00 UTC
constexpr double kTargetMs = 16;
constexpr double kTargetRatio = 1.5;
constexpr double kCollectorTargetMs = 1;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A plain window to hold the sliders.
class Host : public CWndT<QWidget> {
public:
    BOOL CreatePopup(const RECT& rect) {
        return CreateEx(0, nullptr, "", WS_POPUP, rect, nullptr, 0);
    }
};

// One segment a minute, forty seconds long: an alarm recording every seventh (neighbours of
// one colour mostly), or every other one (no two neighbours alike).
int g_alarmEvery = 7;
int TypeOf(int segment) { return segment % g_alarmEvery == 0 ? 2 : 4; }

double BestOf(const std::function<void()>& round) {
    double best = 1e9;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = Clock::now();
        round();
        best = std::min(best, MsSince(start));
    }
    return best;
}

bool BenchBars() {
    TimeAxisManager& axis = *TimeAxisManager::GetInstance();
    axis.Reset();
    // The page's axis: twelve ticks across the time area, the whole day at the last level.
    const CRect area = rewa::SliderTimeArea(CRect(0, 0, kWidth, kRowHeight), 98, 87);
    const int level = TimeAxisManager::kMaxZoom;
    axis.SetZoomLevel(level);
    axis.SetTickWidth(static_cast<float>(area.Width()) / TimeAxisManager::kVisibleTicks);
    axis.SetStartTime(kDay);

    Host host;
    if (!host.CreatePopup(CRect(0, 0, kWidth, kSliders * (kRowHeight + 1)))) return false;
    host.ShowWindow(SW_SHOW);
    std::vector<std::unique_ptr<CRecordInfoSlider>> sliders;
    for (int s = 0; s < kSliders; ++s) {
        auto slider = std::make_unique<CRecordInfoSlider>();
        slider->SetBkColor(RGB(48, 50, 56));
        slider->SetWindowIndex(s + 1);
        slider->SetMargin(98, 87);
        const int top = s * (kRowHeight + 1);
        if (!slider->Create(WS_CHILD | WS_VISIBLE, CRect(0, top, kWidth, top + kRowHeight), &host,
                            1000 + s))
            return false;
        for (int m = 0; m < kSegments; ++m)
            slider->AddMark(kDay + m * 60, kDay + m * 60 + 40, TypeOf(m));
        sliders.push_back(std::move(slider));
    }
    QImage target(kWidth, kRowHeight, QImage::Format_RGB32);
    const double bars = BestOf([&] {
        for (auto& slider : sliders) slider->GetQWidget()->render(&target);
    });
    // A pan between two paints: every slider lays its segments out again.
    uint32_t pan = 0;
    const double panned = BestOf([&] {
        axis.SetStartTime(kDay + (++pan % 2) * 60);
        for (auto& slider : sliders) slider->GetQWidget()->render(&target);
    });
    axis.SetStartTime(kDay);

    // The same rectangles and colours, straight through QPainter.
    std::vector<QRect> rects;
    for (int m = 0; m < kSegments; ++m) {
        CRect r;
        if (rewa::SegmentRect(axis, kDay + m * 60, kDay + m * 60 + 40, area, &r))
            rects.emplace_back(r.left, r.top, r.Width(), r.Height());
    }
    const QColor background(48, 50, 56), scheduled(59, 151, 255), alarm(206, 7, 7);
    const double loop = BestOf([&] {
        for (int s = 0; s < kSliders; ++s) {
            QPainter painter(&target);
            painter.fillRect(QRect(0, 0, kWidth, kRowHeight), background);
            for (size_t m = 0; m < rects.size(); ++m)
                painter.fillRect(rects[m], TypeOf(static_cast<int>(m)) == 2 ? alarm : scheduled);
        }
    });
    std::printf("record bars, alarm every %d: %d sliders x %d segments at %d px (level %d, %zu drawn each): "
                "%.2f ms, plain QPainter loop %.2f ms, ratio %.2f (targets: <= %.1f x, < %.0f ms); "
                "after a pan %.2f ms, ratio %.2f\n",
                g_alarmEvery, kSliders, kSegments, kWidth, level, rects.size(), bars, loop, bars / loop,
                kTargetRatio, kTargetMs, panned, panned / loop);
    for (auto& slider : sliders) slider->DestroyWindow();
    host.DestroyWindow();
    axis.Reset();
    return true;
}

// The steady clock, noting the CPU clock of the thread that waits on it (the collector's).
class WatchedClock : public SteadyCollectorClock {
public:
    void WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                 uint32_t ms) override {
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (!known_ && pthread_getcpuclockid(pthread_self(), &cpu_) == 0) known_ = true;
            ++looks_;
        }
        SteadyCollectorClock::WaitFor(lock, wake, ms);
    }
    double CpuMs() {
        std::lock_guard<std::mutex> guard(lock_);
        timespec t{};
        if (!known_ || clock_gettime(cpu_, &t) != 0) return -1;
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }

private:
    std::mutex lock_;
    bool known_ = false;
    clockid_t cpu_{};

public:
    int Looks() {
        std::lock_guard<std::mutex> guard(lock_);
        return looks_;
    }

private:
    int looks_ = 0;
};

void BenchCollector() {
    WatchedClock clock;
    std::atomic<int> delivered{0};
    PageCollector<int> collector(
        [&](int, std::vector<int>& rows) { delivered += static_cast<int>(rows.size()); }, clock);
    // Two pages of a search of 250: the collector waits for the rest until its time limit.
    // Its thread has begun a wait after each page and settled into its wait (its start-up not counted).
    for (int page = 1; page <= 2; ++page) {
        collector.AddPage(1, 250, std::vector<int>(100, 1));
        while (clock.Looks() < page) std::this_thread::yield();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double before = clock.CpuMs();
    const int looksBefore = clock.Looks();
    const auto wait = std::chrono::milliseconds(PageCollector<int>::kTimeLimitMs - 200);
    std::this_thread::sleep_for(wait);
    const double cpu = clock.CpuMs() - before;
    const int looks = clock.Looks() - looksBefore;
    collector.Stop();
    std::printf("record collector: %.3f ms CPU on its thread over a %.1f s wait for missing "
                "pages, %d rows handed on early, %d waits begun meanwhile (target: < %.0f ms)\n",
                cpu, wait.count() / 1000.0, delivered.load(), looks, kCollectorTargetMs);
}

}  // namespace

int main(int argc, char** argv) {
    // The collector first, before the window system's threads are there to be counted.
    BenchCollector();
    QApplication app(argc, argv);
    for (int every : {7, 2}) {
        g_alarmEvery = every;
        if (!BenchBars()) {
            std::fprintf(stderr, "the record bars could not be made\n");
            return 1;
        }
    }
    return 0;
}
