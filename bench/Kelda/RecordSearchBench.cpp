// Run: QT_QPA_PLATFORM=offscreen build/bench/RecordSearchBench
// Prints, for the record manager's search side:
//  - the device panel building its tree of 20,000 cameras in 500 departments (time until every
//    item is in the tree, longest GUI-thread slice), next to a CCustomTreeCtrl given the same
//    items by InsertItem on the GUI thread in the same run;
//  - one keyword over the 20,000 names: the matching rule alone, and from the keyword reaching
//    the panel to its rows being in the search list;
//  - 10,000 result rows in the result list next to a QTableWidget given the same texts;
//  - the collector's CPU while it waits 5 s for the rest of a search's records.
#include <time.h>

#include <QApplication>
#include <QTableWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Common/Technic/TimeText.h"
#include "DeviceTree/Search/LettersManager.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/WinStyles.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/SearchEdit.h"
#include "UiKit/SkinXml.h"
#include "UiKit/Tree/CustomTreeCtrl.h"
#include "plugins/Kelda/Group/DlgRecordManagerGroup.h"
#include "plugins/Kelda/Query/RecordInfoThread.h"
#include "plugins/Kelda/Results/DlgRecordInfoView.h"
#include "plugins/Kelda/Results/RecordRowTexts.h"

namespace {

// FillCaches and DirectInsertMs name the departments from the front of the camera names, so
// kDepartments must not exceed kCameras or names[d] would read past the vector.
constexpr int kDepartments = 500;
constexpr int kCameras = 20000;
constexpr int kRows = 10000;
constexpr int kRuleRounds = 20;
constexpr double kBuildTargetMs = 2000;
constexpr double kSliceTargetMs = 50;
constexpr double kKeywordTargetMs = 50;
constexpr double kRowsTargetRatio = 2;
constexpr double kCollectorTargetPercent = 1;
constexpr const char* kKeyword = "dzjz";  // 东站进站口 by its initials

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of the whole process, summed over its threads, so between two readings it can grow
// faster than wall time. A sleeping thread adds nothing to it.
double CpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Camera names of the kind operators give: places, directions and numbers.
std::vector<std::string> MakeNames(int count) {
    const char* words[] = {"北京", "东站", "西单", "路口", "进站口", "候车厅", "大门", "停车场",
                           "南门", "广场", "地铁", "出口", "仓库",   "办公楼", "电梯", "走廊",
                           "一号", "二号", "三楼", "人民", "中山",   "解放",   "公园", "医院"};
    // The fixed seed gives the same names, and so the same number of keyword hits, on each run
    // built with the same standard library.
    std::mt19937 random(7);
    // The distribution includes its upper bound, hence the size less one.
    std::uniform_int_distribution<int> word(0, static_cast<int>(std::size(words)) - 1);
    std::vector<std::string> names;
    names.reserve(count);
    // The number repeats after 1,000 names and the words are drawn at random, so two cameras may
    // share a name; only the ids from CameraId are unique.
    for (int i = 0; i < count; ++i)
        names.push_back(std::string(words[word(random)]) + words[word(random)] +
                        words[word(random)] + " " + std::to_string(i % 1000));
    return names;
}

std::string DepartmentId(int d) {
    // Padded to a fixed width, so department 7 is "d00007". The leading letter keeps department
    // and camera ids apart.
    char id[24];
    std::snprintf(id, sizeof id, "d%05d", d);
    return id;
}

std::string CameraId(int c) {
    char id[24];
    std::snprintf(id, sizeof id, "c%07d", c);
    return id;
}

// Ten top departments, the other 490 below them; cameras spread over all 500.
void FillCaches(FakeBusiness& business, const std::vector<std::string>& names) {
    // Held for the whole fill, so that another thread taking the same lock sees either none of the
    // tree or all of it.
    std::lock_guard<std::mutex> guard(business.Lock());
    for (int d = 0; d < kDepartments; ++d) {
        KvDOMAIN::Department department;
        std::snprintf(department.DeviceID, sizeof department.DeviceID, "%s",
                      DepartmentId(d).c_str());
        // The first ten keep an empty ParentID and are the roots. The others hang below one of
        // them by their last digit: department 237 goes below "d00007", and each root gets 49
        // children.
        if (d >= 10)
            std::snprintf(department.ParentID, sizeof department.ParentID, "%s",
                          DepartmentId(d % 10).c_str());
        department.Name = names[d];
        business.Departments[department.DeviceID] = department;
    }
    // Cameras go round the departments in turn, 40 to each: camera 12345 lands in "d00345".
    // DirectInsertMs uses the same two modulo rules, so both trees have the same shape.
    for (int c = 0; c < kCameras; ++c) {
        KvDOMAIN::Camera camera;
        std::snprintf(camera.DeviceID, sizeof camera.DeviceID, "%s", CameraId(c).c_str());
        std::snprintf(camera.ParentGroupID, sizeof camera.ParentGroupID, "%s",
                      DepartmentId(c % kDepartments).c_str());
        camera.Name = names[c];
        camera.Status = c % 3 == 0 ? 0 : 1;
        business.Cameras[camera.DeviceID] = camera;
    }
}

// Each pass of the GUI thread over the events it has is one slice.
template <typename Done>
bool RunUntil(Done done, double limitMs, double* longestSlice) {
    // The limit is checked only between passes, so one long pass can overrun it, and a condition
    // met by that pass still counts as success. The caller sets longestSlice to 0 first, since it
    // is only ever raised here. With no events waiting the loop spins rather than sleeps, which
    // keeps the measured end close to the real one.
    const Clock::time_point start = Clock::now();
    while (MsSince(start) < limitMs) {
        const Clock::time_point slice = Clock::now();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        *longestSlice = std::max(*longestSlice, MsSince(slice));
        if (done()) return true;
    }
    return false;
}

// The same 20,500 items straight into a tree on the GUI thread, departments first.
double DirectInsertMs(const std::vector<std::string>& names) {
    CCustomTreeCtrl tree;
    tree.Create(WS_POPUP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, CRect(0, 0, 215, 470),
                nullptr, 3100);
    tree.ShowWindow(SW_SHOW);
    const Clock::time_point start = Clock::now();
    std::vector<HTREEITEM> departments(kDepartments);
    // A parent has to exist before its children. The roots come first in the loop, so
    // departments[d % 10] is already filled in when d reaches 10.
    for (int d = 0; d < kDepartments; ++d)
        departments[d] =
            tree.InsertItem(names[d].c_str(), d < 10 ? TVI_ROOT : departments[d % 10], TVI_LAST);
    for (int c = 0; c < kCameras; ++c)
        tree.InsertItem(names[c].c_str(), departments[c % kDepartments], TVI_LAST);
    // Work the inserts left in the event queue is charged to the tree too, as the panel's time
    // also includes its event passes.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const double ms = MsSince(start);
    tree.DestroyWindow();
    return ms;
}

bool BenchPanel(FakeBusiness& business, HMODULE skin, const std::vector<std::string>& names) {
    uitest::RecordingWnd host;
    host.CreatePopup(CRect(0, 0, 215, 470));
    host.ShowWindow(SW_SHOW);
    auto panel = std::make_unique<CDlgRecordManagerGroup>();
    panel->SetBusiness(&business);
    panel->SetSkinModule(skin);
    if (!panel->Create(&host)) return false;
    panel->MoveWindow(0, 0, 215, 470);
    panel->ShowWindow(SW_SHOW);

    const unsigned expected = kDepartments + kCameras;
    double slice = 0;
    // The clock starts before InitDeviceTree, so the call itself counts in buildMs; the slice
    // figure covers only the event passes inside RunUntil.
    const Clock::time_point start = Clock::now();
    panel->InitDeviceTree();
    const bool built = RunUntil(
        [&] { return panel->IsTreeLoaded() && panel->Tree().GetCount() == expected; }, 30000,
        &slice);
    const double buildMs = MsSince(start);
    // Printed for comparison only; it has no part in the pass or fail below.
    const double directMs = DirectInsertMs(names);
    std::printf(
        "panel build, %d cameras in %d departments: %.0f ms (target < %.0f ms), longest GUI "
        "slice %.1f ms (target <= %.0f ms)%s; CCustomTreeCtrl InsertItem of the same items: "
        "%.0f ms\n",
        kCameras, kDepartments, buildMs, kBuildTargetMs, slice, kSliceTargetMs,
        built ? "" : " [did not finish]", directMs);
    bool ok = built && buildMs < kBuildTargetMs && slice <= kSliceTargetMs;

    // The rule alone, as the search thread runs it over every name.
    int hits = 0;
    // The fastest round counts, as the one least disturbed by other load; the large start value
    // makes the first round always replace it.
    double rule = 1e9;
    for (int round = 0; round < kRuleRounds; ++round) {
        const Clock::time_point t = Clock::now();
        int found = 0;
        for (const std::string& name : names)
            if (CDlgRecordManagerGroup::MatchKeyword(kKeyword, name)) ++found;
        rule = std::min(rule, MsSince(t));
        // Each round finds the same number, and the search below waits for exactly that many rows.
        // Departments bear the first 500 of these names too, so the wait relies on the result list
        // holding cameras alone.
        hits = found;
    }
    // The keyword as the search box sends it, until its rows are in the list.
    double searchSlice = 0;
    const Clock::time_point typed = Clock::now();
    // The message carries only a pointer. kKeyword is a string literal, so the text stays valid
    // even if it is read after the call returns.
    panel->SendMessage(CSearchEdit::kSearchMessage, reinterpret_cast<WPARAM>(kKeyword), 0);
    // Both conditions are needed: the row count could pass through the right value while a search
    // is still adding rows.
    const bool listed = RunUntil(
        [&] { return !panel->IsSearching() && panel->ResultList().GetItemCount() == hits; },
        10000, &searchSlice);
    const double searchMs = MsSince(typed);
    std::printf(
        "keyword \"%s\" over %d names: rule %.1f ms (best of %d, %d hits); keyword to rows "
        "listed %.1f ms, longest GUI slice %.1f ms (target < %.0f ms)%s\n",
        kKeyword, kCameras, rule, kRuleRounds, hits, searchMs, searchSlice, kKeywordTargetMs,
        listed ? "" : " [rows not listed]");
    // Only the time from keyword to rows is held to the target; the rule's time and the search
    // slice are just printed.
    ok = ok && listed && searchMs < kKeywordTargetMs;

    panel->NotifyClose();
    panel->DestroyWindow();
    panel.reset();
    host.DestroyWindow();
    return ok;
}

KvDOMAIN::RecordInfo Record(int index) {
    KvDOMAIN::RecordInfo record;
    std::snprintf(record.DeviceID, sizeof record.DeviceID, "%s", CameraId(0).c_str());
    // Recordings lie end to end, 600 seconds each: row 3 runs from 1800 to 2400 seconds after the
    // base. The sum is int arithmetic and stays in range up to about 1.2 million rows.
    record.StartTime = UtcToHlvTime(1425715200 + index * 600);
    record.EndTime = UtcToHlvTime(1425715200 + index * 600 + 600);
    record.Size = 102400 + index;
    record.Type = index % 2 == 0 ? 4 : 2;
    record.SearchTarget = 1;
    return record;
}

bool BenchRows(FakeBusiness& business, HMODULE skin) {
    std::vector<KvDOMAIN::RecordInfo> records;
    records.reserve(kRows);
    for (int i = 0; i < kRows; ++i) records.push_back(Record(i));
    KvDOMAIN::Camera camera;
    // The table needs the camera's name for its first column, so FillCaches must have run before
    // this.
    business.GetCamera(CameraId(0).c_str(), camera);

    uitest::RecordingWnd host;
    host.CreatePopup(CRect(0, 0, 1000, 400));
    host.ShowWindow(SW_SHOW);
    auto view = std::make_unique<CDlgRecordInfoView>();
    view->SetBusiness(&business, nullptr);
    view->SetSkinModule(skin);
    if (!view->Create(&host)) return false;
    view->MoveWindow(0, 0, 1000, 400);
    view->ShowWindow(SW_SHOW);
    // Settles the events from creating and showing the window, so that they stay out of the
    // measured time.
    QCoreApplication::processEvents();
    // Rows in and the list painted once.
    const Clock::time_point listStart = Clock::now();
    view->AddRecords(records);
    // grab() paints the widget at once into a pixmap, so the painting falls inside the measured
    // time without waiting for a paint event.
    view->GetQWidget()->grab();
    const double listMs = MsSince(listStart);
    const bool all = view->List().GetItemCount() == kRows;

    QTableWidget table(0, 6);
    table.resize(1000, 400);
    table.show();
    QCoreApplication::processEvents();
    const Clock::time_point tableStart = Clock::now();
    // Keeps the table from repainting while its cells are set; updates must be on again before the
    // grab.
    table.setUpdatesEnabled(false);
    table.setRowCount(kRows);
    for (int row = 0; row < kRows; ++row) {
        const KvDOMAIN::RecordInfo& r = records[row];
        // Making the texts is part of the table's time. The order matches the six columns, and the
        // table takes ownership of each item.
        const std::string texts[6] = {camera.Name,
                                      kelda::RecordTimeText(r.StartTime),
                                      kelda::RecordTimeText(r.EndTime),
                                      kelda::RecordSizeText(r.Size),
                                      kelda::RecordTypeText(r.Type),
                                      kelda::SearchTargetText(r.SearchTarget)};
        for (int column = 0; column < 6; ++column)
            table.setItem(row, column,
                          new QTableWidgetItem(QString::fromLocal8Bit(texts[column].c_str())));
    }
    table.setUpdatesEnabled(true);
    table.grab();
    const double tableMs = MsSince(tableStart);
    const double ratio = tableMs > 0 ? listMs / tableMs : 0;
    std::printf(
        "%d result rows: result list %.0f ms, QTableWidget %.0f ms, ratio %.2f (target <= %.0f)"
        "%s\n",
        kRows, listMs, tableMs, ratio, kRowsTargetRatio, all ? "" : " [rows missing]");
    view->DestroyWindow();
    view.reset();
    host.DestroyWindow();
    return all && ratio <= kRowsTargetRatio;
}

// Percent of one core: 0.05 s of CPU over 5,000 ms of wall time gives 1 %, and two busy threads
// can give 200 %. Some time must have passed since start, as it is the divisor.
double ProcessPercent(double cpuStart, Clock::time_point start) {
    return (CpuSeconds() - cpuStart) * 1000.0 / MsSince(start) * 100.0;
}

// A search announced 2 records and sent 1: the collector waits its 5 s for the other. The
// process's CPU over 5 s with no collector running is measured first: what the threads the
// collector does not own take, on this machine, at the time.
bool BenchCollector() {
    const double idleCpu = CpuSeconds();
    const Clock::time_point idleStart = Clock::now();
    while (MsSince(idleStart) < RecordInfoThread::kQuietMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double idlePercent = ProcessPercent(idleCpu, idleStart);
    // Declared before the collector, whose callback writes to it by reference, so it outlives the
    // collector. It is atomic because this thread polls it while the callback may run on another.
    std::atomic<bool> delivered{false};
    RecordInfoThread collector([](int) { return true; },
                               [&](std::vector<KvDOMAIN::RecordInfo>) { delivered = true; });
    const double cpuStart = CpuSeconds();
    const Clock::time_point start = Clock::now();
    collector.AddPage(1, 2, {Record(0)});
    // Polling in 50 ms sleeps costs next to no CPU, as in the idle phase, but the printed delivery
    // time can be late by about one sleep.
    while (!delivered.load() && MsSince(start) < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double wallMs = MsSince(start);
    const double cpuPercent = ProcessPercent(cpuStart, start);
    std::printf(
        "collector waiting for a page: delivered after %.0f ms, process %.3f %% of a core, "
        "%.3f %% without the collector, difference %.3f %% (target < %.0f %%), %llu scans%s\n",
        wallMs, cpuPercent, idlePercent, cpuPercent - idlePercent, kCollectorTargetPercent,
        static_cast<unsigned long long>(collector.Scans()),
        delivered.load() ? "" : " [not delivered]");
    collector.StopCollecting();
    // Only the CPU above the idle figure counts. The difference can be negative when the idle
    // phase was the busier one, and that passes.
    return delivered.load() && cpuPercent - idlePercent < kCollectorTargetPercent;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when QApplication is constructed, so the default has to be set
    // before that; a value set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const HMODULE skin = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", "Nocta");
    SkinXml::GetInstance()->SetSkinModule(skin);
    SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId);
    if (!CLettersManager::GetInstance()->LoadFile(std::string(KV_BIN_DIR) + "/" +
                                                  CLettersManager::kFileName)) {
        std::printf("no letters table in %s\n", KV_BIN_DIR);
        return 1;
    }
    const std::vector<std::string> names = MakeNames(kCameras);
    FakeBusiness business;
    FillCaches(business, names);

    // Each result is stored first, so a missed target does not stop the later benches, as a chain
    // of && calls would.
    const bool panel = BenchPanel(business, skin, names);
    const bool rows = BenchRows(business, skin);
    const bool collector = BenchCollector();
    std::printf("%s\n", panel && rows && collector ? "all targets met" : "a target was missed");

    SkinXml::GetInstance()->Clear();
    FreeResourceModule(skin);
    // A missed target shows only in the printed text: the exit code is 0 once the benches have
    // run, and 1 when the letters table did not load.
    return 0;
}
