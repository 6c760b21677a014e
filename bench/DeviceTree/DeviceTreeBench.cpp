// Run: QT_QPA_PLATFORM=offscreen build/bench/DeviceTreeBench
// Prints the load time and its longest GUI-thread slice, and the search times with their ratio
// to a plain substring scan of the same names measured in the same run.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "DeviceTree/Loaders/RsrcTreeGuarder.h"
#include "DeviceTree/Search/KeywordRules.h"
#include "DeviceTree/Search/LettersManager.h"
#include "DeviceTree/Tree/DepartmentTreeBuilder.h"
#include "Platform/Ui/WinStyles.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

namespace {

// Measures filling a department tree from in-memory caches and searching a prepared name index by
// typed Latin letters. For the load, a loader feeds a tree builder while this thread pumps the
// event loop and notes its longest pass. For the search, several matching rules run over the same
// generated names, and the indexed position rule is judged against a plain scan and against its
// own unprepared form. Both parts report to main, which prints one verdict.
constexpr int kDepartments = 500;
constexpr int kLoadCameras = 20000;
constexpr int kSearchCameras = 50000;
// The best of many rounds: a search takes a millisecond or two, so on a busy machine the best
// of a few measures the scheduler rather than the search.
constexpr int kSearchRounds = 50;
constexpr double kLoadTargetMs = 2000;
constexpr double kSliceTargetMs = 50;
constexpr double kSearchTargetMs = 100;
constexpr double kSearchTargetRatio = 3;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Camera names of the kind operators give: places, directions and numbers.
std::vector<std::string> MakeNames(int count) {
    // 24 words, of which three are drawn for each name. The keywords in BenchSearch are spelled
    // from 北京, 东站 and 进站口, so changing these words changes what the searches find.
    const char* words[] = {"北京", "东站", "西单", "路口", "进站口", "候车厅", "大门", "停车场",
                           "南门", "广场", "地铁", "出口", "仓库",   "办公楼", "电梯", "走廊",
                           "一号", "二号", "三楼", "人民", "中山",   "解放",   "公园", "医院"};
    // The fixed seed gives the same names on each run of the same build, so hit counts can be
    // compared between runs.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> word(0, static_cast<int>(std::size(words)) - 1);
    std::vector<std::string> names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        std::string name = std::string(words[word(random)]) + words[word(random)] +
                           words[word(random)] + " " + std::to_string(i % 1000);
        names.push_back(name);
    }
    return names;
}

// Needs at least kLoadCameras names, and takes department names from the front of the same list.
// Departments 0 to 9 get no parent; each later one hangs under one of these by its last digit, so
// d00123 goes under d00003.
void FillCaches(FakeBusiness& business, const std::vector<std::string>& names) {
    for (int d = 0; d < kDepartments; ++d) {
        KvDOMAIN::Department department;
        std::snprintf(department.DeviceID, sizeof department.DeviceID, "d%05d", d);
        if (d >= 10)
            std::snprintf(department.ParentID, sizeof department.ParentID, "d%05d", d % 10);
        department.Name = names[d];
        business.Departments[department.DeviceID] = department;
    }
    for (int c = 0; c < kLoadCameras; ++c) {
        KvDOMAIN::Camera camera;
        std::snprintf(camera.DeviceID, sizeof camera.DeviceID, "c%07d", c);
        // Spreads the cameras evenly: 20,000 over 500 departments is 40 in each, with camera 1234
        // in d00234.
        std::snprintf(camera.ParentGroupID, sizeof camera.ParentGroupID, "d%05d", c % kDepartments);
        camera.Name = names[c];
        // Every third camera gets status 0, so the tree holds a mix of both values.
        camera.Status = c % 3 == 0 ? 0 : 1;
        business.Cameras[camera.DeviceID] = camera;
    }
}

bool BenchLoad() {
    FakeBusiness business;
    FillCaches(business, MakeNames(kLoadCameras));
    CCustomTreeCtrl tree;
    tree.Create(WS_POPUP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, CRect(0, 0, 300, 600),
                nullptr, 3000);
    tree.ShowWindow(SW_SHOW);
    CDepartmentTreeBuilder builder(tree, &business);
    CRsrcTreeGuarder loader;
    // The loader works through plain pointers to business and builder, so both are declared before
    // it and outlive it.
    loader.business = &business;
    loader.receiver = &builder;
    // One tree item for each department and each camera, 20,500 in all.
    const unsigned expected = kDepartments + kLoadCameras;

    // Each pass of the GUI thread over the events it has is one slice: the longest is how long
    // the window would not answer while the tree fills.
    const Clock::time_point start = Clock::now();
    loader.StartLoad();
    double loadedMs = 0;
    double longestSlice = 0;
    // Gives up after 30 seconds; loadedMs then stays 0, which is how an unfinished load is
    // recognised below.
    while (MsSince(start) < 30000) {
        const Clock::time_point slice = Clock::now();
        // Called without waiting for events, so a slice holds work and not sleep.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        longestSlice = std::max(longestSlice, MsSince(slice));
        // Both conditions are needed: the builder must report the end, and the tree must hold
        // exactly the expected number of items, so lost or doubled entries never count as loaded.
        if (builder.IsLoaded() && tree.GetCount() == expected) {
            loadedMs = MsSince(start);
            break;
        }
    }
    loader.Stop();
    const bool done = loadedMs > 0;
    std::printf(
        "load: %d cameras in %d departments: %.0f ms (target < %.0f ms), longest GUI "
        "slice %.1f ms (target <= %.0f ms)%s\n",
        kLoadCameras, kDepartments, loadedMs, kLoadTargetMs, longestSlice, kSliceTargetMs,
        done ? "" : " [did not finish]");
    return done && loadedMs < kLoadTargetMs && longestSlice <= kSliceTargetMs;
}

// Runs the match over the whole list in each round and keeps the fastest round. The hit count is
// written out through hits, which also keeps the matching from being dropped as unused work. Each
// round counts from 0, so hits holds the count of one round, not a sum.
template <typename Item, typename Match>
double BestOf(const std::vector<Item>& names, Match match, int* hits) {
    double best = 1e9;
    for (int round = 0; round < kSearchRounds; ++round) {
        const Clock::time_point start = Clock::now();
        int found = 0;
        for (const Item& name : names)
            if (match(name)) ++found;
        best = std::min(best, MsSince(start));
        *hits = found;
    }
    return best;
}

bool BenchSearch() {
    CLettersManager letters;
    // The letters table is loaded first because both the index and the unprepared rule are given
    // it.
    if (!letters.LoadFile(std::string(KV_BIN_DIR) + "/" + CLettersManager::kFileName)) {
        std::printf("search: no letters table in %s\n", KV_BIN_DIR);
        return false;
    }
    const std::vector<std::string> names = MakeNames(kSearchCameras);
    // The names are prepared once, as a panel does when it places its cameras.
    const Clock::time_point indexing = Clock::now();
    CKeywordIndex index(letters);
    for (const std::string& name : names) index.Add(name);
    std::printf("search: %d names prepared in %.1f ms\n", kSearchCameras, MsSince(indexing));
    // SubstringRuleMatches takes a place in the index instead of a name, so BestOf is handed the
    // numbers 0 to 49,999.
    std::vector<size_t> places(names.size());
    for (size_t i = 0; i < places.size(); ++i) places[i] = i;
    bool ok = true;
    // The first letters of 北京东站, its full spelling, and a run that starts at 东站 and stops inside
    // 进站口.
    for (const char* keyword : {"bjdz", "beijingdongzhan", "dongzhanjin"}) {
        const std::string key = keyword;
        int plainHits = 0, hits = 0, substringHits = 0, directHits = 0;
        // The names hold only Chinese characters, digits and a space, so this scan finds no Latin
        // keyword and has to read each name to its end. That makes it a steady reference.
        const double plain = BestOf(
            names, [&](const std::string& n) { return std::strstr(n.c_str(), keyword) != nullptr; },
            &plainHits);
        double position = 1e9;
        // Timed by hand because one call searches all names and returns the list of hits, which
        // does not fit BestOf's match for each name.
        for (int round = 0; round < kSearchRounds; ++round) {
            const Clock::time_point start = Clock::now();
            hits = static_cast<int>(index.FindByPositionRule(key).size());
            position = std::min(position, MsSince(start));
        }
        const double substring = BestOf(
            places, [&](size_t i) { return index.SubstringRuleMatches(i, key); }, &substringHits);
        const double direct = BestOf(
            names, [&](const std::string& n) { return PositionRuleMatches(letters, key, n); },
            &directHits);
        // With a plain scan of 1.5 ms, a position search of 3 ms gives 2.0 and meets the target;
        // above 4.5 ms it would miss it.
        const double ratio = plain > 0 ? position / plain : 0;
        std::printf(
            "search \"%s\" over %d names: position rule %.3f ms (%d hits), substring "
            "rule %.3f ms (%d hits), unprepared position rule %.3f ms (%d hits), plain "
            "scan %.3f ms (%d hits); ratio %.2f (target <= %.0f, < %.0f ms)\n",
            keyword, kSearchCameras, position, hits, substring, substringHits, direct, directHits,
            plain, plainHits, ratio, kSearchTargetRatio, kSearchTargetMs);
        // The indexed search must also find as many names as the unprepared rule, so a fast index
        // that loses hits does not pass. The substring rule is only reported.
        ok = ok && position < kSearchTargetMs && ratio <= kSearchTargetRatio && hits == directHits;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is constructed, since Qt picks its platform plugin there. A value
    // already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Both parts run before their results are combined, so a missed load target does not skip the
    // search.
    const bool load = BenchLoad();
    const bool search = BenchSearch();
    std::printf("%s\n", load && search ? "all targets met" : "a target was missed");
    return 0;
}
