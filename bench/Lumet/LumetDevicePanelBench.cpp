// Run: QT_QPA_PLATFORM=offscreen build/bench/LumetDevicePanelBench
// The live-video device panel with 20,000 cameras in 500 departments from the business
// caches: the time until its tree shows them and its longest GUI-thread slice, next to the
// device tree's bare builder load; then a search per keystroke, next to a plain strstr scan of
// the same GBK names, all in the same run.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "DeviceTree/Loaders/RsrcTreeGuarder.h"
#include "DeviceTree/Tree/DepartmentTreeBuilder.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/WinStyles.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/SkinXml.h"
#include "UiKit/Tree/CustomTreeCtrl.h"
#include "plugins/Lumet/Panel/DlgDeviceGroup.h"

namespace {

// Fills a fake business with generated departments and cameras, loads them first into a bare tree
// and then into the panel, and types searches into that same panel. Everything waits through
// RunUntil, which pumps the GUI thread's events until a condition holds and notes the longest
// pass. The bare load and the strstr scan are the yardsticks, so they use the same caches and
// names as the panel. Targets are judged in the printed text alone: the exit code is 0 either way.
constexpr int kDepartments = 500;
constexpr int kCameras = 20000;
constexpr double kLoadTargetRatio = 1.5;
constexpr double kSliceTargetMs = 50;
constexpr double kSearchTargetRatio = 3;
constexpr double kSearchTargetMs = 100;
constexpr int kRounds = 31;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The seed is fixed, so repeated runs of one build load and search the same names. The number at
// the end repeats after 1,000 names, and whole names may repeat too.
std::vector<std::string> MakeNames(int count) {
    const char* words[] = {"北京", "东站", "西单", "路口", "进站口", "候车厅", "大门", "停车场",
                           "南门", "广场", "地铁", "出口", "仓库",   "办公楼", "电梯", "走廊",
                           "一号", "二号", "三楼", "人民", "中山",   "解放",   "公园", "医院"};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> word(0, static_cast<int>(std::size(words)) - 1);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(std::string(words[word(random)]) + words[word(random)] +
                        words[word(random)] + " " + std::to_string(i % 1000));
    return names;
}

// Departments 0 to 9 keep their default parent, and the other 490 hang below them by d % 10, 49 to
// each. Cameras go round the departments, 40 to each, and every third one gets Status 0. names
// needs at least kCameras entries; the departments reuse the first 500.
void FillCaches(FakeBusiness& business, const std::vector<std::string>& names) {
    for (int d = 0; d < kDepartments; ++d) {
        KvDOMAIN::Department department;
        std::snprintf(department.DeviceID, sizeof department.DeviceID, "d%05d", d);
        if (d >= 10)
            std::snprintf(department.ParentID, sizeof department.ParentID, "d%05d", d % 10);
        department.Name = names[d];
        business.Departments[department.DeviceID] = department;
    }
    for (int c = 0; c < kCameras; ++c) {
        KvDOMAIN::Camera camera;
        std::snprintf(camera.DeviceID, sizeof camera.DeviceID, "c%07d", c);
        std::snprintf(camera.ParentGroupID, sizeof camera.ParentGroupID, "d%05d", c % kDepartments);
        camera.Name = names[c];
        camera.Status = c % 3 == 0 ? 0 : 1;
        business.Cameras[camera.DeviceID] = camera;
    }
}

struct Load {
    double ms = 0;
    double longestSlice = 0;
};

// Each pass of the GUI thread over its events is one slice.
template <typename Done>
Load RunUntil(Done done) {
    // ms stays 0 if the condition has not held within 60 s. processEvents returns when nothing is
    // pending, so this loop spins instead of sleeping. A slice covers event handling only: work
    // done in a direct call before RunUntil is not in longestSlice.
    Load load;
    const Clock::time_point start = Clock::now();
    while (MsSince(start) < 60000) {
        const Clock::time_point slice = Clock::now();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        load.longestSlice = std::max(load.longestSlice, MsSince(slice));
        if (done()) {
            load.ms = MsSince(start);
            break;
        }
    }
    return load;
}

// took and plain gain one time per round, plainHits and rows keep the last round's value, and
// longestSlice is the worst of all rounds.
struct Keystroke {
    std::vector<double> took;
    std::vector<double> plain;
    int plainHits = 0;
    int rows = 0;
    double longestSlice = 0;
};

// Works on its own copy, since nth_element reorders it. With 31 values it picks index 15, the true
// middle; an even count would give the upper of the two middle ones. values must not be empty.
double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

Load BareLoad(FakeBusiness& business) {
    CCustomTreeCtrl tree;
    tree.Create(WS_POPUP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, CRect(0, 0, 300, 600),
                nullptr, 3000);
    tree.ShowWindow(SW_SHOW);
    CDepartmentTreeBuilder builder(tree, &business);
    CRsrcTreeGuarder loader;
    loader.business = &business;
    loader.receiver = &builder;
    // The loader points at the builder and the builder at the tree, so they are declared in that
    // order and the loader is stopped before any of them is destroyed.
    loader.StartLoad();
    const Load load = RunUntil([&] {
        return builder.IsLoaded() && tree.GetCount() == unsigned(kDepartments + kCameras);
    });
    loader.Stop();
    return load;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin when it is constructed. A
    // value already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const HMODULE skin = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", "Nocta");
    SkinXml::GetInstance()->SetSkinModule(skin);
    SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId);
    FakeBusiness business;
    const std::vector<std::string> names = MakeNames(kCameras);
    FillCaches(business, names);

    const Load bare = BareLoad(business);
    uitest::RecordingWnd host;
    host.CreatePopup(CRect(0, 0, 220, 700));
    host.ShowWindow(SW_SHOW);
    bool ok = true;
    {
        CDlgDeviceGroup panel;
        panel.SetBusiness(&business);
        panel.SetSkinModule(skin);
        panel.Create(&host);
        panel.MoveWindow(0, 0, 220, 700);
        const Clock::time_point start = Clock::now();
        panel.InitDeviceTree();
        // 20,502 items, two more than the bare tree holds. The match is exact, so a change in what
        // the panel adds to its tree must be made here too, or the wait runs its full 60 s.
        const unsigned expected = kDepartments + kCameras + 2;
        Load shown = RunUntil([&] {
            return panel.IsTreeLoaded() && panel.Tree().GetCount() == expected;
        });
        // RunUntil started its clock after InitDeviceTree had returned; counting from start adds
        // that call to the load time.
        shown.ms = MsSince(start);
        const double ratio = bare.ms > 0 ? shown.ms / bare.ms : 0;
        std::printf(
            "load: %d cameras in %d departments: panel %.0f ms, bare builder %.0f ms, ratio "
            "%.2f (target <= %.1f); longest GUI slice %.1f ms (target <= %.0f ms, bare "
            "builder %.1f ms)\n",
            kCameras, kDepartments, shown.ms, bare.ms, ratio, kLoadTargetRatio,
            shown.longestSlice, kSliceTargetMs, bare.longestSlice);
        ok = ratio <= kLoadTargetRatio && shown.longestSlice <= kSliceTargetMs;

        // Lets the rest of the loading finish, so that it is not counted in the first keystrokes.
        RunUntil([&] { return panel.LettersLoaded() && panel.IsIdle(); });
        // Pinyin initials, then the same place typed in characters (two GBK bytes each); each
        // word typed kRounds times from an empty box, each keystroke's median reported.
        std::vector<std::string> keystrokes;
        std::string typed;
        // += returns the grown string and push_back copies it, which gives "b", "bj", "bjd" and
        // "bjdz".
        for (const char key : std::string("bjdz")) keystrokes.push_back(typed += key);
        typed.clear();
        const std::string chinese = "北京东站";
        for (size_t at = 0; at < chinese.size(); at += 2)
            keystrokes.push_back(typed += chinese.substr(at, 2));
        std::vector<Keystroke> measured(keystrokes.size());
        for (int round = 0; round < kRounds; ++round) {
            typed.clear();
            for (size_t k = 0; k < keystrokes.size(); ++k) {
                const std::string& keys = keystrokes[k];
                if (keys.size() <= typed.size()) {  // a new word: the box is emptied first
                    panel.OnSearchText("");
                    RunUntil([&] { return panel.IsIdle(); });
                }
                typed = keys;
                Keystroke& m = measured[k];
                // The names hold Chinese characters, digits and a space, so the Latin keystrokes
                // get no hits here and strstr reads each name to its end.
                const Clock::time_point scan = Clock::now();
                m.plainHits = 0;
                for (const std::string& name : names)
                    if (std::strstr(name.c_str(), typed.c_str()) != nullptr) ++m.plainHits;
                m.plain.push_back(MsSince(scan));
                // Taken before OnSearchText, so the time includes whatever the panel does within
                // that call as well as the events after it.
                const Clock::time_point start = Clock::now();
                panel.OnSearchText(typed);
                const Load search =
                    RunUntil([&] { return panel.IsSearchShown() && panel.IsIdle(); });
                m.took.push_back(MsSince(start));
                m.longestSlice = std::max(m.longestSlice, search.longestSlice);
                m.rows = panel.FindList().GetItemCount();
            }
        }
        for (size_t k = 0; k < keystrokes.size(); ++k) {
            Keystroke& m = measured[k];
            const double took = Median(m.took);
            const double plain = Median(m.plain);
            const double searchRatio = plain > 0 ? took / plain : 0;
            std::printf(
                "search \"%s\": %d rows in %.2f ms, plain scan %.2f ms (%d hits), ratio %.1f "
                "(target <= %.0f, < %.0f ms); longest GUI slice %.1f ms (medians of %d)\n",
                keystrokes[k].c_str(), m.rows, took, plain, m.plainHits, searchRatio,
                kSearchTargetRatio, kSearchTargetMs, m.longestSlice, kRounds);
            // Both limits apply: with a plain scan of 0.5 ms the search may take 1.5 ms, far below
            // the 100 ms cap. The slice is printed but not judged here, and one miss keeps ok
            // false to the end.
            ok = ok && took < kSearchTargetMs && searchRatio <= kSearchTargetRatio;
        }
        // The window is taken down while its host and the business it reads from still exist.
        panel.DestroyWindow();
    }
    std::printf("%s\n", ok ? "all targets met" : "a target was missed");
    return 0;
}
