// Run: QT_QPA_PLATFORM=offscreen build/bench/PanoxDragBench
// A decoder screen dragged across an 8 x 8 wall among 63 others, each step a mouse move and
// the paint it causes, next to a bare child widget moved the same steps in the same run; and
// the release, with its snapping against the 64 cells and 63 screens, on its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Platform/Ui/WinStyles.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "bench/Panox/WallBenchRecords.h"
#include "bench/Support/RatioMain.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/Wall/DecScreenWnd.h"
#include "plugins/Panox/Wall/DlgDecScreenS.h"
#include "plugins/Panox/Wall/DlgVideoWallMgr.h"

namespace {

// Drives a real wall view with synthetic mouse events and sets the cost of its drag steps against
// plain Qt moves. The two wall benchmarks share one Wall, built by TheWall and kept between them,
// so Press first puts the dragged screen back at its recorded home. Positions are handled in
// global coordinates and turned into the widget's own only when an event is sent, as the widget
// moves under the pointer. main takes the wall down while the application still exists, and then
// prints the results.
constexpr int kSide = 8;
constexpr int kOutputs = kSide * kSide;
constexpr int kWindows = 4;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kSteps = 64;
constexpr int kStep = 6;  // pixels right and down per step

using panox_bench_records::Copy;

void FillBusiness(FakeBusiness& business) { panox_bench_records::AddWall(business, kSide); }

// The ids run from "out-101" to "out-164", all of three digits, so that sorting them as text keeps
// the order of the monitors; with plain numbers "out-10" would come before "out-2". The windows
// get no tour entries, so no camera is involved.
KvDOMAIN::DecStrategy Strategy() {
    KvDOMAIN::DecStrategy s = panox_bench_records::WallStrategy();
    for (int o = 1; o <= kOutputs; ++o) {
        // map order = position
        KvDOMAIN::DecOutStrategy out =
            panox_bench_records::MonitorOutput(o, kSide, "out-" + std::to_string(o + 100));
        KvDOMAIN::DecOutTour tour;
        Copy(tour.DecOutTourId, "screen-" + std::to_string(o));
        for (int w = 1; w <= kWindows; ++w) {
            KvDOMAIN::DecDisStrategy window;
            Copy(window.DecDisStrategyID, "win-" + std::to_string(o) + "-" + std::to_string(w));
            tour.DecDisStrategyList.push_back(window);
        }
        out.DecOutTourList = {tour};
        s.DecOutStrategyList.push_back(out);
    }
    return s;
}

// Maps the point at the moment of sending. After a step has moved the screen, the same global
// point has other local coordinates, so a position mapped earlier would be wrong.
void Mouse(QWidget* w, QEvent::Type type, QPoint global) {
    kvtest::Mouse(w, type, w->mapFromGlobal(global), Qt::LeftButton, Qt::LeftButton);
}

// The wall with its 64 screens, the first one selected, for the whole run.
struct Wall {
    FakeBusiness business;
    StrategyStore store;
    uitest::RecordingWnd host;
    std::unique_ptr<CDlgVideoWallMgr> view;
    CDecScreenWnd* screen = nullptr;
    RECT home{};

    Wall() {
        FillBusiness(business);
        host.CreatePopup(CRect(0, 0, kWidth + 28, kHeight + 28));
        host.ShowWindow(SW_SHOW);
        view = std::make_unique<CDlgVideoWallMgr>();
        view->SetBusiness(&business);
        view->SetStrategyStore(&store);
        g_pVideoWallMgr = view.get();
        view->Create(&host);
        view->MoveWindow(0, 0, kWidth + 28, kHeight + 28);
        view->ShowWindow(SW_SHOW);
        view->ShowStrategyOutput(store.Put(Strategy()), "", "", "");
        view->Canvas()->ShowWindow(SW_SHOW);
        // Leaves 14 pixels on every side of the 1308 x 828 view, so the canvas is exactly 1280 x
        // 800, the size of the bare parent it is compared with. It is placed before the screen's
        // home is read below.
        view->Canvas()->MoveWindow(14, 14, kWidth, kHeight);
        screen = view->Canvas()->Screen("out-101");
        CRect r;
        screen->GetWindowRect(&r);
        // The rectangle comes in screen coordinates, while Press moves the screen within the
        // canvas, so it is converted before it is kept.
        view->Canvas()->ScreenToClient(&r);
        home = r;
        QCoreApplication::processEvents();
    }
    // The middle of the screen where it is now. The benchmarks take it once after Press and add
    // offsets to that fixed point; asking again during a drag would add the distance already
    // moved.
    QPoint Inside() const {
        QWidget* w = screen->GetQWidget();
        return w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2));
    }
    // Brings the screen home and lets the events of that move run before the pointer position is
    // worked out. The press leaves the drag open, so the caller has to send the release.
    void Press() {
        screen->MoveWindow(&home, TRUE);
        QCoreApplication::processEvents();
        Mouse(screen->GetQWidget(), QEvent::MouseMove, Inside());
        Mouse(screen->GetQWidget(), QEvent::MouseButtonPress, Inside());
    }
};

// Made at the first use, gone before the application.
std::unique_ptr<Wall> g_wall;

// Called ahead of the timing loops, so building the wall is not timed, and a run of the bare
// benchmark alone builds none.
Wall& TheWall() {
    if (g_wall == nullptr) g_wall = std::make_unique<Wall>();
    return *g_wall;
}

void BM_ScreenDragSteps(benchmark::State& state) {
    Wall& wall = TheWall();
    for (auto _ : state) {
        state.PauseTiming();
        wall.Press();
        const QPoint start = wall.Inside();
        state.ResumeTiming();
        for (int i = 1; i <= kSteps; ++i) {
            // Step i lies 6i pixels right and 3i down of the start, so the last of the 64 is at
            // (384, 192). Events are processed after every move, so that each step pays for its
            // own paint instead of several being merged.
            Mouse(wall.screen->GetQWidget(), QEvent::MouseMove, start + QPoint(i * kStep, i * kStep / 2));
            QCoreApplication::processEvents();
        }
        state.PauseTiming();
        // Released at the point of the last move and outside the time, as the snapping has a
        // benchmark of its own. It also ends the drag, so that the next Press starts a new one.
        Mouse(wall.screen->GetQWidget(), QEvent::MouseButtonRelease,
              start + QPoint(kSteps * kStep, kSteps * kStep / 2));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScreenDragSteps)->Unit(benchmark::kMillisecond);

// A bare child of a bare parent among 63 siblings with their four children each, moved the
// same steps.
void BM_BareChildSteps(benchmark::State& state) {
    QWidget parent;
    parent.resize(kWidth, kHeight);
    parent.show();
    std::vector<QWidget*> children;
    for (int o = 0; o < kOutputs; ++o) {
        auto* child = new QWidget(&parent);
        child->setGeometry((o % kSide) * kWidth / kSide, (o / kSide) * kHeight / kSide,
                           kWidth / kSide, kHeight / kSide);
        child->setAutoFillBackground(true);
        for (int w = 0; w < kWindows; ++w) {
            auto* cell = new QWidget(child);
            // Four cells of 80 x 50 fill a child of 160 x 100; cell 3 sits at (80, 50).
            cell->setGeometry((w % 2) * kWidth / kSide / 2, (w / 2) * kHeight / kSide / 2,
                              kWidth / kSide / 2, kHeight / kSide / 2);
        }
        // Shown after its cells were added, so they appear along with it.
        child->show();
        children.push_back(child);
    }
    QCoreApplication::processEvents();
    QWidget* moved = children.front();
    for (auto _ : state) {
        state.PauseTiming();
        moved->move(0, 0);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        for (int i = 1; i <= kSteps; ++i) {
            moved->move(i * kStep, i * kStep / 2);
            // The first child made lies lowest in the stacking order; without this its siblings
            // would cover it as it passes over them.
            moved->raise();
            QCoreApplication::processEvents();
        }
    }
}
BENCHMARK(BM_BareChildSteps)->Unit(benchmark::kMillisecond);

// The release alone: the snap search over the cells and the other screens, the move it makes
// and the report to the canvas.
void BM_ScreenRelease(benchmark::State& state) {
    Wall& wall = TheWall();
    for (auto _ : state) {
        state.PauseTiming();
        wall.Press();
        const QPoint start = wall.Inside();
        // With monitors of 160 x 100 on the canvas, an offset of 83 and 47 drops the screen
        // between their edges and not on one. The move and its paint are over before the timing
        // resumes, and the release comes at the same point.
        Mouse(wall.screen->GetQWidget(), QEvent::MouseMove, start + QPoint(83, 47));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        // Only the handling of this event is timed. Events it leaves waiting are processed by the
        // next Press, in paused time.
        Mouse(wall.screen->GetQWidget(), QEvent::MouseButtonRelease, start + QPoint(83, 47));
    }
}
BENCHMARK(BM_ScreenRelease)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::map<std::string, double> times;
    // The result is kept and not acted on at once, so that the wall is taken down before the
    // application on a failed run too. The wall may be missing if neither of its benchmarks ran.
    const bool ran = kvbench::RunBenchmarks(argc, argv, times);
    if (g_wall != nullptr) g_wall->view->DestroyWindow();
    g_wall.reset();
    if (!ran) return 1;
    // A benchmark that did not run reads as 0 here, hence the check before the division.
    const double ours = times["BM_ScreenDragSteps"], bare = times["BM_BareChildSteps"];
    if (bare > 0) {
        const double ratio = ours / bare;
        std::printf("screen drag steps / bare child moves: %.2f (target at most 2.0)%s\n", ratio,
                    ratio <= 2.0 ? "" : " OVER TARGET");
    }
    // This benchmark reports in microseconds: 850 prints as 0.850 ms. The limit is strict, so
    // exactly 1000 counts as over.
    const double releaseUs = times["BM_ScreenRelease"];
    std::printf("release with snapping: %.3f ms (target under 1)%s\n", releaseUs / 1000.0,
                releaseUs < 1000.0 ? "" : " OVER TARGET");
    return 0;
}
