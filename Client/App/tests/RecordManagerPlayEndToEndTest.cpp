// The record manager hands found records to the playback page, in the client against the test
// platform with the real libraries: the operator checks a camera in the record manager's tree,
// searches a day on the storage servers (one without records first, which the platform answers
// with none), selects a found record and presses Play; the playback
// page comes up and plays it from the platform, and when the platform's recording has all been
// played the window says so. The test runs a copy of itself from a program folder of its own
// with only the record manager and playback plug-ins.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "Client/App/TavrinApp.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/App/tests/EndToEndSupport.h"
#include "Client/Host/PlugInInterface.h"
#include "Client/Host/UIManager.h"
#include "Platform/Ui/ComboBox.h"
#include "Platform/Ui/DateTimeCtrl.h"
#include "Platform/Ui/ListCtrl.h"
#include "Platform/Ui/Pointer.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/Input.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/Tree/CustomTreeCtrl.h"
#include "plugins/Kelda/Query/DlgRecordSelector.h"
#include "plugins/Rewa/Window/PlayBackVideoWnd.h"
#include "plugins/Rewa/Window/PlaybackChildWnd.h"

namespace record_manager_play_end_to_end_test {

constexpr const char* kInner = "KV_RECORD_MANAGER_PLAY_E2E_INNER";
constexpr const char* kCameraName = "东门入口";
constexpr int kSearchRight = 3;
constexpr int kPlaybackRight = 5;
// Control ids of the record manager's sections.
constexpr int kStartDateId = 3002;
constexpr int kQueryId = 3000;
constexpr int kTargetId = 3006;
constexpr int kStorageServers = 0;
constexpr int kResultListId = 3000;
constexpr int kPlayId = 3004;
constexpr int kWaitMs = 30000;

CWnd* Shown(const char* className) {
    const std::vector<CWnd*> found = apptest::ShownWindows(className);
    return found.empty() ? nullptr : found.front();
}

time_t LocalNoon(int y, int mo, int d) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return mktime(&tm);
}

CPlayBackVideoWnd* PlaybackWindow(int number) {
    for (QWidget* widget : QApplication::allWidgets()) {
        CWnd* wnd = CWnd::FromWidget(widget);
        if (wnd == nullptr || GetRuntimeClassName(wnd) != "CPlayBackVideoWnd") continue;
        auto* window = static_cast<CPlayBackVideoWnd*>(wnd);
        if (window->GetWndNumber() == number) return window;
    }
    return nullptr;
}

TEST(RecordManagerPlayEndToEnd, AFoundRecordPlaysInThePlaybackPageToItsEnd) {
    if (std::getenv(kInner) != nullptr) GTEST_SKIP() << "the inner run plays";
    std::string output;
    const int code =
        apptest::RunInProgramFolder("RecordManagerPlayEndToEnd", kInner,
                                    "RecordManagerPlayEndToEnd.Inner*", &output,
                                    {"Kelda.plx", "Rewa.plx"});
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

TEST(RecordManagerPlayEndToEnd, InnerRun) {
    if (std::getenv(kInner) == nullptr) GTEST_SKIP() << "run by the outer test";
    kvtest::PlatformOptions platformOptions = apptest::AutoLoginPlatformOptions();
    // A short recording, so that it is played to its end while the test waits.
    ASSERT_TRUE(apptest::MakeRecords(3, &platformOptions));
    kvtest::TestPlatform platform(platformOptions);
    ASSERT_TRUE(apptest::StartForAutoLogin(platform));

    apptest::FolderClient client;
    ASSERT_TRUE(client.app.InitInstance());
    for (const std::string& box : client.answers.boxes) ADD_FAILURE() << "message box: " << box;
    ASSERT_TRUE(apptest::WaitForRights(apptest::kGateCamera, {kSearchRight, kPlaybackRight}));

    // The operator opens the record manager; the camera stands in its tree.
    ASSERT_TRUE(CUIManager::GetInstance()->Activate(PlugInIds::kRecordManager, -1));
    CCustomTreeCtrl* tree = nullptr;
    HTREEITEM camera = 0;
    ASSERT_TRUE(apptest::WaitForTree(
        "CDlgRecordManagerGroup",
        [&camera](CCustomTreeCtrl& t) {
            camera = apptest::FindItem(t, kCameraName);
            // The item carries its camera once the panel has built it.
            return camera != 0 && t.GetItemData(camera) != 0;
        },
        &tree, kWaitMs));
    CWnd* selector = Shown("CDlgRecordSelector");
    ASSERT_NE(selector, nullptr);
    auto* day = dynamic_cast<CDateTimeCtrl*>(selector->GetDlgItem(kStartDateId));
    ASSERT_NE(day, nullptr);
    auto* target = dynamic_cast<CComboBox*>(selector->GetDlgItem(kTargetId));
    ASSERT_NE(target, nullptr);
    CWnd* query = selector->GetDlgItem(kQueryId);
    ASSERT_NE(query, nullptr);
    CWnd* results = Shown("CDlgRecordInfoView");
    ASSERT_NE(results, nullptr);
    auto* list = dynamic_cast<CListCtrl*>(results->GetDlgItem(kResultListId));
    ASSERT_NE(list, nullptr);
    // The operator checks the camera and searches a day on the storage servers; the query
    // clears the checks.
    const auto search = [&](int dayOfMay) {
        tree->ToggleCheck(camera, TRUE);
        day->SetTime(LocalNoon(2013, 5, dayOfMay));
        target->SetCurSel(kStorageServers);
        kvtest::Click(*query, query->GetQWidget()->rect().center());
    };

    // A day the platform holds nothing of: its answer of no records says so.
    search(1);
    CDlgCommonInfoTip* tip = static_cast<CDlgRecordSelector*>(selector)->InfoTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return tip->GetText() == std::string(kCameraName) + " 未查到录像"; }, kWaitMs))
        << tip->GetText();
    EXPECT_EQ(list->GetItemCount(), 0);

    search(7);
    ASSERT_TRUE(uitest::WaitFor([&] { return list->GetItemCount() == 2; }, kWaitMs));
    ASSERT_EQ(list->GetItemText(0, 1), "2013-05-07 08:00:00");

    // The first record selected and played: the playback page plays it in its first window.
    CRect row;
    list->GetItemRect(0, &row, LVIR_BOUNDS);
    kvtest::Click(*list, QPoint(row.left + 20, (row.top + row.bottom) / 2));
    CWnd* play = results->GetDlgItem(kPlayId);
    ASSERT_NE(play, nullptr);
    kvtest::Click(*play, play->GetQWidget()->rect().center());
    ASSERT_TRUE(platform.WaitForStreams(
        [](const std::vector<kvtest::StreamInfo>& streams) {
            return streams.size() == 1 && streams[0].kind == "Playback" &&
                   streams[0].deviceId == apptest::kGateCamera;
        },
        std::chrono::milliseconds(kWaitMs)));
    CPlayBackVideoWnd* window = nullptr;
    ASSERT_TRUE(uitest::WaitFor([&] { return (window = PlaybackWindow(1)) != nullptr; }, kWaitMs));
    ASSERT_TRUE(uitest::WaitFor([&] { return window->IsActive(); }, kWaitMs));
    EXPECT_TRUE(window->IsWindowVisible()) << "the playback page is the one shown";
    int width = 0, height = 0;
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            return apptest::DistinctColours(
                       apptest::Picture(window->Surface()->GetSafeHwnd(), &width, &height)) > 4u;
        },
        kWaitMs))
        << "the platform's pattern, not one colour";

    // Played to its end, the window says so instead of staying on its last picture.
    EXPECT_TRUE(uitest::WaitFor([&] { return window->Surface()->GetText() == "播放结束"; }, kWaitMs))
        << window->Surface()->GetText();
    EXPECT_FALSE(window->IsPlaying());
    EXPECT_TRUE(apptest::Picture(window->Surface()->GetSafeHwnd(), &width, &height).empty())
        << "the last picture is gone";

    apptest::ExitClient(client.app);
    platform.Stop();
}

}  // namespace record_manager_play_end_to_end_test
