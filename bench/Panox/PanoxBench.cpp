// Run: QT_QPA_PLATFORM=offscreen build/bench/PanoxBench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Platform/Ui/WinStyles.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "bench/Panox/WallBenchRecords.h"
#include "bench/Support/RatioMain.h"
#include "plugins/Panox/Strategy/DecStrategySyncTask.h"
#include "plugins/Panox/Strategy/PostedInbox.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/Strategy/StrategySync.h"
#include "plugins/Panox/Strategy/StrategyTreeModel.h"
#include "plugins/Panox/Wall/DlgDecScreenS.h"
#include "plugins/Panox/Wall/DlgVideoWallMgr.h"

namespace {

// Times a full decoder wall being built, shown and fed synchronisation notices, and compares that
// with making as many plain Qt widgets. FillBusiness and BigStrategy make the data, and each
// iteration of the two wall benchmarks puts it into a fresh WallRun. One benchmark applies the
// notices directly through ViewMarks; the other receives them from a task thread by way of an
// inbox and a window message. Both pass their GUI turns through Slice, which keeps the longest
// turn in a global. main prints the ratios and those longest turns only after the benchmarks have
// run.
constexpr int kSide = 8;      // an 8 x 8 wall
constexpr int kOutputs = 64;  // one output per monitor
constexpr int kWindows = 16;  // each split 4 x 4
constexpr int kNotices = 1000;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

using panox_bench_records::Copy;

std::string Out(int o) { return "out-" + std::to_string(o); }
std::string Screen(int o) { return "screen-" + std::to_string(o); }
std::string Window(int o, int w) { return "win-" + std::to_string(o) + "-" + std::to_string(w); }

// The channels exist only after AddWall, so the index loop has to follow it. "cam-1" is the one
// camera added here, and BigStrategy refers to it from every window, so each camera lookup of the
// model finds it.
void FillBusiness(FakeBusiness& business) {
    panox_bench_records::AddWall(business, kSide);
    for (KvDOMAIN::DecOutChann& c : business.DecOutChanns) c.ChannIndex = c.WallInnerIndex;
    KvDOMAIN::Camera camera;
    camera.Name = "东门入口";
    camera.Status = 1;
    business.Cameras["cam-1"] = camera;
}

// Puts one screen on each output and 16 windows on each screen, every window with a single tour
// entry: 64 x 16 = 1,024 cells. The ids come from Out, Screen and Window, and Notice builds its
// ids the same way; if the two drifted apart, the notices would name nothing in this strategy.
KvDOMAIN::DecStrategy BigStrategy() {
    KvDOMAIN::DecStrategy s = panox_bench_records::WallStrategy();
    s.IsEnable = 1;
    for (int o = 1; o <= kOutputs; ++o) {
        KvDOMAIN::DecOutStrategy out = panox_bench_records::MonitorOutput(o, kSide, Out(o));
        KvDOMAIN::DecOutTour tour;
        Copy(tour.DecOutTourId, Screen(o));
        for (int w = 1; w <= kWindows; ++w) {
            KvDOMAIN::DecDisStrategy window;
            Copy(window.DecDisStrategyID, Window(o, w));
            KvDOMAIN::DecDisTour entry;
            Copy(entry.DecDisTourID, "tour-" + std::to_string(o) + "-" + std::to_string(w));
            Copy(entry.CameraId, "cam-1");
            window.DecDisTourList = {entry};
            tour.DecDisStrategyList.push_back(window);
        }
        out.DecOutTourList = {tour};
        s.DecOutStrategyList.push_back(out);
    }
    return s;
}

// The wall view as the synchronisation marks it.
class ViewMarks : public panox::IWallMarks {
public:
    // Keeps only a reference, so the view must outlive the marks. After WallRun::Close has reset
    // the view, the marks may no longer be called.
    explicit ViewMarks(CDlgVideoWallMgr& view) : view_(view) {}
    void SetTourCellsActive(std::string w, std::string s, std::string o, std::string t) override {
        view_.SetTourCellsActive(w, s, o, t);
    }
    void SetTourCellsIdle(std::string w, std::string s, std::string o, std::string t) override {
        view_.SetTourCellsIdle(w, s, o, t);
    }
    void ShowDisplayCamera(std::string w, std::string s, std::string o, std::string t,
                           std::string win, std::string tour, std::string cam) override {
        view_.ShowDisplayCamera(w, s, o, t, win, tour, cam);
    }
    void ResetAllScreens(std::string w) override { view_.ResetAllScreens(w); }

private:
    CDlgVideoWallMgr& view_;
};

// Screen notices and camera notices by turns, over every output.
KvDOMAIN::DecStrategySyncInfo Notice(int n) {
    // Outputs are numbered from 1. For n = 65 this gives o = 65 % 64 + 1 = 2.
    const int o = n % kOutputs + 1;
    KvDOMAIN::DecStrategySyncInfo notice;
    Copy(notice.MonitorWallID, "wall-1");
    Copy(notice.DecStrategyID, "strategy-big");
    Copy(notice.DecOutStrategyID, Out(o));
    Copy(notice.DecOutTourId, Screen(o));
    // An odd n also names a window and its tour entry; an even n leaves those ids as they were
    // made. As 64 is even, odd n fall on even outputs, so an output gets the same kind of notice
    // each time round.
    if (n % 2 == 1) {
        // The window moves on by one with each round over the outputs: n = 1 gives window 1 of
        // output 2, n = 65 gives window 2 of it. The 1,000 notices make 15 full rounds and part of
        // a sixteenth, so the number reaches 16 without wrapping.
        const int w = (n / kOutputs) % kWindows + 1;
        Copy(notice.DecDisStrategyID, Window(o, w));
        Copy(notice.DecDisTourID, "tour-" + std::to_string(o) + "-" + std::to_string(w));
    }
    return notice;
}

// The longest turn of each wall benchmark, kept apart so that main can print both. They are never
// reset, so they cover every iteration, including those the library runs to settle its iteration
// count.
double g_longestSliceMs = 0;
double g_longestTaskSliceMs = 0;

// Runs one step and the events pending after it as a single GUI turn, and raises `longest` if the
// turn took longer. processEvents returns when nothing is waiting, so an empty step simply gives
// the event loop a turn.
template <typename F>
void Slice(double& longest, F step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    QCoreApplication::processEvents();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    longest = std::max(longest, ms);
}

// One run's wall: the model with the wall, the view in its host window, and the big strategy
// built into the model and shown in the first slice.
struct WallRun {
    StrategyStore store;
    panox::StrategyTreeModel model;
    uitest::RecordingWnd host;
    std::unique_ptr<CDlgVideoWallMgr> view;

    // The lookup holds the business by reference, so the business must outlive the run. An unknown
    // camera id yields a default Camera. `longest` receives the time of the first slice only;
    // making the windows is not part of any slice.
    WallRun(FakeBusiness& business, const KvDOMAIN::DecStrategy& strategy, double& longest)
        // The business answers from its camera cache; the double's call log is left out.
        : model([&business](const std::string& id) {
              const auto it = business.Cameras.find(id);
              return it != business.Cameras.end() ? it->second : KvDOMAIN::Camera();
          }) {
        // front() needs at least one wall, so FillBusiness must have run before.
        KvDOMAIN::MonitorWall wall = business.MonitorWalls.front();
        model.AddWall(wall);
        host.CreatePopup(CRect(0, 0, kWidth, kHeight));
        host.ShowWindow(SW_SHOW);
        view = std::make_unique<CDlgVideoWallMgr>();
        view->SetBusiness(&business);
        view->SetStrategyStore(&store);
        view->Create(&host);
        view->MoveWindow(0, 0, kWidth, kHeight);
        view->ShowWindow(SW_SHOW);
        view->Canvas()->ShowWindow(SW_SHOW);
        Slice(longest, [&] {
            model.BuildStrategySubtree(strategy);
            view->ShowStrategyOutput(store.Put(strategy), "", "", "");
        });
    }
    // The view goes before the host window it was created in. To be called once, as the view
    // pointer is null afterwards.
    void Close() {
        view->DestroyWindow();
        view.reset();
        host.DestroyWindow();
    }
};

void BM_WallStrategyAndNotices(benchmark::State& state) {
    FakeBusiness business;
    FillBusiness(business);
    const KvDOMAIN::DecStrategy strategy = BigStrategy();
    for (auto _ : state) {
        WallRun run(business, strategy, g_longestSliceMs);
        ViewMarks marks(*run.view);
        for (int n = 0; n < kNotices; ++n) {
            // Each notice is a turn of its own, so its painting is counted with it and the longest
            // slice shows the worst single notice.
            Slice(g_longestSliceMs,
                  [&] { panox::ApplySyncNotice(run.model, true, Notice(n), &marks); });
        }
        // The wall is laid out a screen a turn: all of it is in the time.
        while (run.view->Canvas()->Filling()) Slice(g_longestSliceMs, [] {});
        state.PauseTiming();
        run.Close();
        // The fake business logs its calls; emptying the log keeps it from growing from one
        // iteration to the next.
        business.ClearCalls();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WallStrategyAndNotices)->Unit(benchmark::kMillisecond);

constexpr UINT kNoticesWaiting = WM_USER + 1;

// The same load and notices on the product's path: the platform's list comes on a thread of
// its own into the synchronisation task, whose thread hands each copy to the inbox of a window;
// the GUI thread applies whatever waits at each wake-up and paints once a turn. Timed until
// every notice was applied, the wall laid out and the last turn painted.
void BM_WallStrategyAndTaskNotices(benchmark::State& state) {
    FakeBusiness business;
    FillBusiness(business);
    const KvDOMAIN::DecStrategy strategy = BigStrategy();
    std::vector<KvDOMAIN::DecStrategySyncInfo> notices;
    // Made before the timing starts, so that only their delivery and application are measured.
    for (int n = 0; n < kNotices; ++n) notices.push_back(Notice(n));
    auto inbox = std::make_shared<panox::PostedInbox<KvDOMAIN::DecStrategySyncInfo>>();
    DECSTRATEGYSYNC::DecStrategySyncTask task;
    // The callback shares ownership of the inbox, which therefore lives as long as the task keeps
    // the callback. It runs on the task's thread and holds the lock around Post, the same lock
    // under which the GUI thread sets the window below.
    if (task.Start([inbox](const KvDOMAIN::DecStrategySyncInfo& notice) {
            std::lock_guard<std::mutex> hold(inbox->lock);
            inbox->Post(notice);
        }) != 0) {
        state.SkipWithError("the synchronisation task did not start");
        return;
    }
    for (auto _ : state) {
        WallRun run(business, strategy, g_longestTaskSliceMs);
        ViewMarks marks(*run.view);
        size_t applied = 0;
        // Runs on the GUI thread inside processEvents, so `applied` needs no lock. One message may
        // bring several notices, which is why they are counted singly and not by wake-ups.
        run.host.onMessage = [&](UINT message, WPARAM, LPARAM) {
            if (message != kNoticesWaiting) return;
            for (const KvDOMAIN::DecStrategySyncInfo& notice : inbox->Take()) {
                panox::ApplySyncNotice(run.model, true, notice, &marks);
                ++applied;
            }
        };
        {
            // The window is new in every iteration, so the inbox must be pointed at it before the
            // platform thread starts to deliver.
            std::lock_guard<std::mutex> hold(inbox->lock);
            inbox->window = run.host.GetSafeHwnd();
            inbox->message = kNoticesWaiting;
        }
        std::thread platform([&] { task.Put(notices); });
        // Both conditions are needed: the last notice may be applied while screens are still being
        // laid out, and the layout may end with notices still on their way. The count must reach
        // 1,000, so the loop relies on each notice arriving.
        while (applied < notices.size() || run.view->Canvas()->Filling())
            Slice(g_longestTaskSliceMs, [] {});
        // One more turn for the painting that the last applied notices asked for.
        Slice(g_longestTaskSliceMs, [] {});
        // The thread reads `notices` and `task` by reference and must be joined before its object
        // is destroyed, or the program would terminate.
        platform.join();
        state.PauseTiming();
        // Closed while the host window still exists, so that the inbox is done with the window
        // before it is destroyed.
        inbox->Close();
        run.Close();
        business.ClearCalls();
        state.ResumeTiming();
    }
    task.Stop();
}
BENCHMARK(BM_WallStrategyAndTaskNotices)->Unit(benchmark::kMillisecond);

// As many bare child widgets as the wall has screens and cells, made, placed and painted: each
// fills itself once, as each of the wall's windows paints its ground.
void BM_BareChildWidgets(benchmark::State& state) {
    for (auto _ : state) {
        auto parent = std::make_unique<QWidget>();
        parent->resize(kWidth, kHeight);
        parent->show();
        // A cell is 1280 / 32 = 40 by 800 / 32 = 25 pixels, so four by four of them exactly fill a
        // screen of 160 x 100.
        const int cellW = kWidth / (kSide * 4), cellH = kHeight / (kSide * 4);
        for (int o = 0; o < kOutputs; ++o) {
            auto* screen = new QWidget(parent.get());
            screen->setGeometry((o % kSide) * kWidth / kSide, (o / kSide) * kHeight / kSide,
                                kWidth / kSide, kHeight / kSide);
            screen->setAutoFillBackground(true);
            // The parent is already visible, and Qt does not show children added later by itself,
            // so screens and cells are shown one by one.
            screen->show();
            for (int w = 0; w < kWindows; ++w) {
                auto* cell = new QWidget(screen);
                cell->setGeometry((w % 4) * cellW, (w / 4) * cellH, cellW, cellH);
                cell->setAutoFillBackground(true);
                cell->show();
            }
        }
        QCoreApplication::processEvents();
        state.PauseTiming();
        parent.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareChildWidgets)->Unit(benchmark::kMillisecond);

void PrintRatio(const std::map<std::string, double>& times, const char* ours, const char* label) {
    const auto a = times.find(ours);
    const auto b = times.find("BM_BareChildWidgets");
    if (a == times.end() || b == times.end() || b->second <= 0) return;
    const double ratio = a->second / b->second;
    std::printf("%s: %.2f (target at most 2.0)%s\n", label, ratio,
                ratio <= 2.0 ? "" : " OVER TARGET");
}

// A benchmark that did not run leaves its value at 0, which prints as 0.0 ms.
void PrintLongestSlice(const char* label, double ms) {
    std::printf("%s: %.1f ms (target at most 50)%s\n", label, ms, ms <= 50 ? "" : " OVER TARGET");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::map<std::string, double> times;
    // Only a failed run changes the exit code; a missed target is just marked in the printed text.
    if (!kvbench::RunBenchmarks(argc, argv, times)) return 1;
    PrintRatio(times, "BM_WallStrategyAndNotices",
               "wall of 1,024 cells with 1,000 notices / bare widgets");
    PrintLongestSlice("longest GUI slice", g_longestSliceMs);
    PrintRatio(times, "BM_WallStrategyAndTaskNotices",
               "the same through the synchronisation task / bare widgets");
    PrintLongestSlice("longest GUI slice through the task", g_longestTaskSliceMs);
    return 0;
}
