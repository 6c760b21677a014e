// Run: QT_QPA_PLATFORM=offscreen build/bench/UiTreeBench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Ui/GuiText.h"
#include "UiKit/Tree/CustomTreeCtrl.h"
#include "UiKit/tests/TreeTestSupport.h"
#include "bench/Support/RatioMain.h"

namespace {

// Times a custom tree control against Qt's own QTreeWidget on the same load: filling 100 groups of
// 100 items and painting a page from the middle, plus a walk over the custom tree's shown rows.
// The helpers build and fill both kinds of tree, and the benchmarks keep setup and clearing
// outside the timed part. main creates the application and the shared images first, as the helpers
// depend on both, then runs the benchmarks and turns the collected times into ratios.
constexpr int kGroups = 100;
constexpr int kPerGroup = 100;  // 10,000 items under 100 groups
// One size for both trees and for the target images, so that the two paint benchmarks cover the
// same number of pixels.
constexpr int kWidth = 300;
constexpr int kHeight = 600;
constexpr DWORD kStyle =
    WS_POPUP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_CHECKBOXES;

// Points at a local of main, set before the benchmarks run; MakeTree dereferences it without a
// check.
kvtreetest::TreeImages* g_images = nullptr;

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < kGroups * kPerGroup; ++i) names.push_back("摄像机 " + std::to_string(i));
    return names;
}

std::unique_ptr<CCustomTreeCtrl> MakeTree() {
    auto tree = std::make_unique<CCustomTreeCtrl>();
    tree->Create(kStyle, CRect(0, 0, kWidth, kHeight), nullptr, 3000);
    tree->SetResourceInstance(g_images->Module());
    tree->SetItemImages(kvtreetest::kIconBitmap, 2, kvtreetest::kMask);
    tree->SetCheckImages(kvtreetest::kCheckBitmap, 5, kvtreetest::kMask);
    tree->SetButtonImages(kvtreetest::kButtonBitmap, 2, kvtreetest::kMask);
    tree->SetCheckImageIndexes(1, 2, 3, 4);
    tree->SetButtonImageIndexes(0, 1);
    tree->SendMessage(TVM_SETITEMHEIGHT, 24);
    tree->SendMessage(TVM_SETINDENT, 16);
    return tree;
}

// Names are reused once they run out: with 99 items a group, group 101's item 1 has index 101 * 99
// + 1 = 10,000, which wraps to name 0. The list must not be empty, as its size is the divisor.
// Returns the group handles so that callers can expand them.
std::vector<HTREEITEM> FillTree(CCustomTreeCtrl& tree, const std::vector<std::string>& names,
                                int groups, int perGroup) {
    std::vector<HTREEITEM> groupItems;
    for (int g = 0; g < groups; ++g) {
        const HTREEITEM group = tree.InsertItemEx(TVI_ROOT, "分组", 0, 0, -1, -1, TVI_LAST);
        groupItems.push_back(group);
        for (int i = 0; i < perGroup; ++i) {
            const std::string& name = names[static_cast<size_t>((g * perGroup + i) % names.size())];
            tree.InsertItemEx(group, name.c_str(), 1, 1, -1, -1, TVI_LAST);
        }
    }
    return groupItems;
}

// A QPixmap needs the application object, so this may be called only once main has built it.
QIcon Icon(QColor c) {
    QPixmap p(16, 16);
    p.fill(c);
    return QIcon(p);
}

// Unlike FillTree it does not wrap: names must hold at least 10,000 entries, the last index being
// 99 * 100 + 99 = 9,999. Items attach to their parent on construction and belong to it, so nothing
// here is deleted by hand.
void FillWidget(QTreeWidget& tree, const std::vector<QString>& names, const QIcon& folder,
                const QIcon& camera) {
    for (int g = 0; g < kGroups; ++g) {
        auto* group = new QTreeWidgetItem(&tree, QStringList(QStringLiteral("分组")));
        group->setIcon(0, folder);
        // Setting a check state is what gives a QTreeWidgetItem its check box, to match
        // TVS_CHECKBOXES in kStyle.
        group->setCheckState(0, Qt::Unchecked);
        for (int i = 0; i < kPerGroup; ++i) {
            auto* item = new QTreeWidgetItem(
                group, QStringList(names[static_cast<size_t>(g * kPerGroup + i)]));
            item->setIcon(0, camera);
            item->setCheckState(0, Qt::Unchecked);
        }
    }
}

// Converted ahead of the timed loops, so that QTreeWidget's time holds no text conversion.
std::vector<QString> QNames(const std::vector<std::string>& names) {
    std::vector<QString> out;
    for (const auto& n : names) out.push_back(kvui::ToQString(n));
    return out;
}

void BM_InsertCustomTree(benchmark::State& state) {
    const auto names = Names();
    auto tree = MakeTree();
    for (auto _ : state) {
        FillTree(*tree, names, kGroups, kPerGroup);
        // Emptied off the clock: otherwise each pass would add to the last one's items and the
        // time would include the deletion.
        state.PauseTiming();
        tree->DeleteAllItems();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertCustomTree)->Unit(benchmark::kMillisecond);

void BM_InsertQTreeWidget(benchmark::State& state) {
    const auto names = QNames(Names());
    const QIcon folder = Icon(QColor(230, 160, 40));
    const QIcon camera = Icon(QColor(60, 170, 90));
    QTreeWidget tree;
    tree.resize(kWidth, kHeight);
    tree.setHeaderHidden(true);
    for (auto _ : state) {
        FillWidget(tree, names, folder, camera);
        state.PauseTiming();
        tree.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertQTreeWidget)->Unit(benchmark::kMillisecond);

void BM_PaintCustomTree(benchmark::State& state) {
    const auto names = Names();
    auto tree = MakeTree();
    const auto groups = FillTree(*tree, names, kGroups, kPerGroup);
    // Expanded before the scroll range is read, since half of nMax is the middle of the list only
    // once all the items are shown.
    for (HTREEITEM g : groups) tree->Expand(g, TVE_EXPAND);
    SCROLLINFO info;
    tree->GetScrollInfo(SB_VERT, &info);
    tree->SetScrollPos(SB_VERT, info.nMax / 2);
    tree->ShowWindow(SW_SHOW);
    QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        tree->GetQWidget()->render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_PaintCustomTree)->Unit(benchmark::kMillisecond);

void BM_PaintQTreeWidget(benchmark::State& state) {
    const auto names = QNames(Names());
    QTreeWidget tree;
    tree.resize(kWidth, kHeight);
    tree.setHeaderHidden(true);
    FillWidget(tree, names, Icon(QColor(230, 160, 40)), Icon(QColor(60, 170, 90)));
    tree.expandAll();
    tree.show();
    tree.scrollToItem(tree.topLevelItem(kGroups / 2), QAbstractItemView::PositionAtTop);
    // Handles the events pending from show and the scroll now, so that they do not fall into the
    // first timed pass.
    QApplication::processEvents();
    QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        tree.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_PaintQTreeWidget)->Unit(benchmark::kMillisecond);

// The whole walk of the shown items; the time per item stays flat from 10,000 to 100,000.
void BM_NextVisible(benchmark::State& state) {
    const int groups = static_cast<int>(state.range(0)) / kPerGroup;
    const auto names = Names();
    auto tree = MakeTree();
    // A group's own row counts too: 1 + 99 rows a group make exactly 10,000 shown rows for 100
    // groups and 100,000 for 1,000.
    const auto groupItems = FillTree(*tree, names, groups, kPerGroup - 1);
    for (HTREEITEM g : groupItems) tree->Expand(g, TVE_EXPAND);
    tree->GetFirstVisibleItem();
    int64_t visited = 0;
    for (auto _ : state) {
        for (HTREEITEM h = tree->GetRootItem(); h != 0; h = tree->GetNextItem(h, TVGN_NEXTVISIBLE))
            ++visited;
    }
    state.SetItemsProcessed(visited);
    // The rate is items per second and kInvert turns it into seconds per item: 100,000 items in 5
    // ms give 5e-8, shown with an SI suffix as 50n.
    state.counters["ns_per_item"] = benchmark::Counter(
        static_cast<double>(visited), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NextVisible)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin on construction; a platform
    // set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kvtreetest::TreeImages images;
    g_images = &images;
    benchmark::Initialize(&argc, argv);
    // Checked after both QApplication and Initialize have taken out the arguments they know, so
    // what is left is a mistake.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    kvbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto& t = reporter.Times();
    auto ratio = [&t](const char* ours, const char* reference, const char* label, double target) {
        const auto a = t.find(ours);
        const auto b = t.find(reference);
        // A benchmark left out by a filter has no entry, and its ratio is then skipped; the last
        // test also keeps the division from a zero reference. Times of 30 and 20 give 1.50, within
        // a target of 2.0.
        if (a == t.end() || b == t.end() || b->second <= 0) return;
        const double r = a->second / b->second;
        std::printf("%s: %.2f (target at most %.1f)%s\n", label, r, target,
                    r <= target ? "" : " OVER TARGET");
    };
    ratio("BM_InsertCustomTree", "BM_InsertQTreeWidget", "insert 10,000 items / QTreeWidget", 2.0);
    ratio("BM_PaintCustomTree", "BM_PaintQTreeWidget", "paint the middle page / QTreeWidget", 2.0);
    // An absolute limit beside the ratio. Missing a target only marks the line; the exit code
    // stays 0.
    const auto paint = t.find("BM_PaintCustomTree");
    if (paint != t.end())
        std::printf("paint of the middle page: %.2f ms (target under 16 ms)%s\n", paint->second,
                    paint->second < 16.0 ? "" : " OVER TARGET");
    return 0;
}
