// The PTZ panel in the client against the test platform with the real libraries, as an
// operator uses it: opened from a playing pane's menu, "向上" pressed and released, presets,
// tour points, tracks and scans set, called and deleted; every command reaches the platform as
// its PTZ instruction and every name lands in the client database (read with the sqlite3
// program). A camera that needs an emergency asks for one first. The client finds its plug-ins
// beside its program, so the test runs a copy of itself from a program folder of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "Business/BusinessManager.h"
#include "Client/App/TavrinApp.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/App/tests/EndToEndSupport.h"
#include "Client/Host/UIManager.h"
#include "Platform/Ui/ComboBox.h"
#include "Platform/Ui/ListCtrl.h"
#include "Platform/Ui/Menu.h"
#include "Platform/Ui/Pointer.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/WindowRegistry.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Platform/PtzCmdText.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/Input.h"
#include "Testing/Support/Program.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/PngButton.h"

namespace ptz_end_to_end_test {

constexpr const char* kDome = apptest::kDomeCamera;  // steered without an emergency
constexpr const char* kGate = apptest::kGateCamera;  // needs an emergency
constexpr const char* kInner = "KV_PTZ_E2E_INNER";
constexpr auto kDeadline = std::chrono::seconds(20);
constexpr int kDeadlineMs = 30000;

std::vector<CWnd*> Shown(const char* className) { return apptest::ShownWindows(className); }

// The event, and what it set going on this thread.
void Mouse(CWnd& wnd, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    kvtest::Mouse(wnd, type, at, button);
    QCoreApplication::processEvents();
}

void Click(CWnd* parent, UINT id) {
    ASSERT_NE(parent, nullptr);
    auto* button = dynamic_cast<CPngButton*>(parent->GetDlgItem(static_cast<int>(id)));
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->IsWindowEnabled()) << id;
    button->click();
    QCoreApplication::processEvents();
}

void ClickRow(CListCtrl& list, int row) {
    list.EnsureVisible(row);
    CRect r;
    ASSERT_TRUE(list.GetItemRect(row, &r, LVIR_BOUNDS));
    const QPoint at(r.left + 20, (r.top + r.bottom) / 2);
    Mouse(list, QEvent::MouseButtonPress, at);
    Mouse(list, QEvent::MouseButtonRelease, at);
}

CListCtrl* ListOf(CWnd* window, UINT id) {
    return window != nullptr ? dynamic_cast<CListCtrl*>(window->GetDlgItem(static_cast<int>(id)))
                             : nullptr;
}

// The PTZ instructions of the DeviceControl bodies for a camera, from the platform's log.
std::vector<kvtest::PtzInstruction> Instructions(const kvtest::TestPlatform& platform,
                                                 const char* camera) {
    std::vector<kvtest::PtzInstruction> found;
    for (const kvtest::ReceivedRequest& r : platform.Requests()) {
        kvtest::PtzInstruction read;
        if (r.cmdType == "DeviceControl" && r.deviceId == camera && kvtest::ReadPtzCmd(r.body, &read))
            found.push_back(read);
    }
    return found;
}

bool WaitForInstructions(const kvtest::TestPlatform& platform, const char* camera, size_t count) {
    return uitest::WaitFor([&] { return Instructions(platform, camera).size() >= count; },
                           kDeadlineMs);
}

// Rows of the client database, read with the sqlite3 program (its GBK bytes as stored).
std::string Rows(const std::string& database, const std::string& sql) {
    std::string output;
    EXPECT_EQ(kvtest::RunProgram({"sqlite3", database, sql}, &output), 0) << output;
    return output;
}

// Types the name into a name dialog and presses OK.
void EnterName(CDialog& dialog, const std::string& name) {
    CWnd* edit = dialog.GetDlgItem(2001);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(name.c_str());
    Click(&dialog, IDOK);
}

TEST(PtzEndToEnd, ThePanelSteersTheCameraAndKeepsItsNames) {
    if (std::getenv(kInner) != nullptr) GTEST_SKIP() << "the inner run steers";
    std::string output;
    const int code =
        apptest::RunInProgramFolder("PtzEndToEnd", kInner, "PtzEndToEnd.Inner*", &output);
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

class PtzSession {
public:
    explicit PtzSession(kvtest::TestPlatform& platform) : platform_(platform) {}

    // "云台控制" from the context menu of the pane that shows a picture, tried until the
    // pane's video runs and the item can be chosen.
    CWnd* OpenPanelFromPane() {
        CWnd* panel = nullptr;
        kvui::test::SetMenuHandler([](CMenu& menu) { uitest::PointMenuItem(menu, 3, true); });
        uitest::WaitFor(
            [&] {
                for (CWnd* pane : Shown("CLiveVideoWnd")) {
                    if (!ShowsPicture(pane->GetSafeHwnd())) continue;
                    Mouse(*pane, QEvent::MouseButtonPress, QPoint(30, 30), Qt::RightButton);
                    Mouse(*pane, QEvent::MouseButtonRelease, QPoint(30, 30), Qt::RightButton);
                }
                const std::vector<CWnd*> panels = Shown("CDlgPtzCtrl");
                if (!panels.empty()) panel = panels.front();
                return panel != nullptr;
            },
            kDeadlineMs);
        kvui::test::SetMenuHandler(nullptr);
        return panel;
    }

    static bool ShowsPicture(HWND hwnd) {
        auto surface = WindowRegistry::Instance().Surface(hwnd, false);
        bool shown = false;
        if (surface) surface->ReadFrame([&](const uint8_t*, int w, int h, int, const RECT*) { shown = w > 0 && h > 0; });
        return shown;
    }

    kvtest::TestPlatform& platform_;
};

TEST(PtzEndToEnd, InnerRun) {
    if (std::getenv(kInner) == nullptr) GTEST_SKIP() << "run by the outer test";
    kvtest::PlatformOptions platformOptions = apptest::AutoLoginPlatformOptions();
    platformOptions.pace = 1;
    kvtest::TestPlatform platform(platformOptions);
    ASSERT_TRUE(apptest::StartForAutoLogin(platform));
    const std::string database = apptest::ProgramFolder() + "cms_client.db";

    apptest::FolderClient client;
    // What each modal dialog does, in turn.
    std::vector<std::function<INT_PTR(CDialog&)>>& answers = client.answers.scripted;
    std::vector<std::string>& boxes = client.answers.boxes;
    ASSERT_TRUE(client.app.InitInstance());
    for (const std::string& box : boxes) ADD_FAILURE() << "message box: " << box;
    ASSERT_TRUE(apptest::WaitForRights(kDome, {2}));
    IBusiness* business = BusinessManager::GetInstance();
    ASSERT_GE(CUIManager::GetInstance()->PlayVideo(kDome), 0);
    PtzSession session(platform);
    CWnd* panel = session.OpenPanelFromPane();
    ASSERT_NE(panel, nullptr);

    // "向上" pressed and released: up at the slider's speed, then the stop.
    CWnd* up = panel->GetDlgItem(4001);
    ASSERT_NE(up, nullptr);
    ASSERT_TRUE(up->IsWindowEnabled());
    Mouse(*up, QEvent::MouseButtonPress, QPoint(10, 10));
    Mouse(*up, QEvent::MouseButtonRelease, QPoint(10, 10));
    ASSERT_TRUE(WaitForInstructions(platform, kDome, 2));
    std::vector<kvtest::PtzInstruction> sent = Instructions(platform, kDome);
    EXPECT_EQ(sent[0].instruction, 0x08);
    EXPECT_EQ(sent[0].data2, 150);
    EXPECT_EQ(sent[1].instruction, 0x00);
    platform.ClearRequests();

    // Presets: set preset 7 with a name (a 33-byte one is refused first), call it, delete it.
    CWnd* presets = panel->GetDlgItem(3005);
    CListCtrl* presetList = ListOf(presets, 2003);
    ASSERT_NE(presetList, nullptr);
    EXPECT_EQ(presetList->GetItemCount(), 255);
    ClickRow(*presetList, 6);
    const std::string longName(33, 'a');
    const std::string name = "北门大门口左侧预置位置一二三四五";  // 32 bytes
    ASSERT_EQ(name.size(), 32u);
    answers = {[&](CDialog& d) {
                   EXPECT_EQ(d.GetWindowText(), "添加预置点");
                   EnterName(d, longName);
                   EXPECT_TRUE(d.IsInModalLoop()) << "a 33-byte name is refused";
                   EnterName(d, name);
                   return IDOK;
               },
               // The refusal's notice, inside the name dialog's loop.
               [](CDialog&) { return IDOK; }};
    Click(presets, 2001);
    ASSERT_TRUE(WaitForInstructions(platform, kDome, 1));
    EXPECT_EQ(Instructions(platform, kDome)[0].instruction, 0x81);
    EXPECT_EQ(Instructions(platform, kDome)[0].data2, 7);
    EXPECT_EQ(presetList->GetItemText(6, 1), name);
    EXPECT_EQ(Rows(database, "select iPresetIndex, cPresetName, cCameraId from CameraPreset;"),
              "7|" + name + "|" + kDome + "\n");
    // A stored row past 255 is never shown; the list is read again on the tab's return.
    Rows(database, "insert into CameraPreset select iUserNo, 300, 'x300', cCameraId from CameraPreset;");
    Click(panel, 3002);
    Click(panel, 3001);
    ASSERT_EQ(presetList->GetItemCount(), 255);
    EXPECT_EQ(presetList->GetItemText(6, 1), name);
    for (int r = 0; r < presetList->GetItemCount(); ++r) EXPECT_NE(presetList->GetItemText(r, 1), "x300");
    ClickRow(*presetList, 6);
    Click(presets, 2000);
    Click(presets, 2002);
    ASSERT_TRUE(WaitForInstructions(platform, kDome, 3));
    EXPECT_EQ(Instructions(platform, kDome)[1].instruction, 0x82);
    EXPECT_EQ(Instructions(platform, kDome)[2].instruction, 0x83);
    EXPECT_EQ(Instructions(platform, kDome)[2].data2, 7);
    EXPECT_EQ(Rows(database, "select iPresetIndex from CameraPreset;"), "300\n");
    EXPECT_EQ(presetList->GetItemText(6, 1), "预置点7");
    platform.ClearRequests();

    // Tours: preset 5 added twice to path 1, then one of them deleted from the list's menu:
    // both rows go, the list is read again.
    Click(panel, 3002);
    CWnd* tours = panel->GetDlgItem(3006);
    CListCtrl* points = ListOf(tours, 2003);
    ASSERT_NE(points, nullptr);
    const auto choosePreset5 = [](CDialog& d) {
        auto* box = dynamic_cast<CComboBox*>(d.GetDlgItem(1063));
        EXPECT_NE(box, nullptr);
        if (box != nullptr) box->SetCurSel(4);
        Click(&d, IDOK);
        return IDOK;
    };
    answers = {choosePreset5};
    Click(tours, 2005);
    answers = {choosePreset5};
    Click(tours, 2005);
    EXPECT_EQ(points->GetItemCount(), 2);
    EXPECT_EQ(Rows(database, "select iPresetIndex, iTourIndex from CameraTour;"), "5|1\n5|1\n");
    kvui::test::SetMenuHandler([](CMenu& menu) { uitest::PointMenuItem(menu, 0, true); });
    CRect row;
    points->GetItemRect(1, &row, LVIR_BOUNDS);
    Mouse(*points, QEvent::MouseButtonPress, QPoint(20, (row.top + row.bottom) / 2), Qt::RightButton);
    kvui::test::SetMenuHandler(nullptr);
    EXPECT_EQ(points->GetItemCount(), 0);
    EXPECT_EQ(Rows(database, "select count(*) from CameraTour;"), "0\n");
    Click(tours, 2000);
    Click(tours, 2001);
    ASSERT_TRUE(WaitForInstructions(platform, kDome, 5));
    sent = Instructions(platform, kDome);
    EXPECT_EQ(sent[0].instruction, 0x84);
    EXPECT_EQ(sent[0].data1, 1);
    EXPECT_EQ(sent[2].instruction, 0x85);
    EXPECT_EQ(sent[3].instruction, 0x88);
    EXPECT_EQ(sent[4].instruction, 0x00);
    platform.ClearRequests();

    // Tracks: track 3 recorded and saved under a name.
    Click(panel, 3003);
    CWnd* tracks = panel->GetDlgItem(3007);
    ClickRow(*ListOf(tracks, 2004), 2);
    Click(tracks, 2002);
    answers = {[](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "添加轨迹");
        EnterName(d, "巡逻");
        return IDOK;
    }};
    Click(tracks, 2003);
    ASSERT_TRUE(WaitForInstructions(platform, kDome, 2));
    sent = Instructions(platform, kDome);
    EXPECT_EQ(sent[0].instruction, 0x92);
    EXPECT_EQ(sent[1].instruction, 0x93);
    EXPECT_EQ(Rows(database, "select iTrackIndex, cTrackName from CameraTrack;"), "3|巡逻\n");
    platform.ClearRequests();

    // Scans: scan 2's start and end point (which names it), then its deletion.
    Click(panel, 3004);
    CWnd* scans = panel->GetDlgItem(3008);
    ClickRow(*ListOf(scans, 2005), 1);
    Click(scans, 2002);
    answers = {[](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "添加扫描");
        EnterName(d, "围墙");
        return IDOK;
    }};
    Click(scans, 2003);
    EXPECT_EQ(Rows(database, "select iScanIndex, cScanName from CameraScan;"), "2|围墙\n");
    Click(scans, 2004);
    ASSERT_TRUE(WaitForInstructions(platform, kDome, 3));
    EXPECT_EQ(Rows(database, "select count(*) from CameraScan;"), "0\n");
    platform.ClearRequests();
    EXPECT_TRUE(answers.empty());

    // A camera that needs an emergency: the question, the request, the platform's grant (4),
    // and then the press goes through.
    platform.SetEmergencyStatus(4);
    ASSERT_GE(CUIManager::GetInstance()->PlayVideo(kGate), 0);
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            for (const kvtest::StreamInfo& s : platform.Streams())
                if (s.deviceId == kGate && s.framesSent > 10) return true;
            return false;
        },
        kDeadlineMs));
    panel = session.OpenPanelFromPane();
    ASSERT_NE(panel, nullptr);
    boxes.clear();
    answers = {[](CDialog&) { return IDOK; }};
    up = panel->GetDlgItem(4001);
    Mouse(*up, QEvent::MouseButtonPress, QPoint(10, 10));
    Mouse(*up, QEvent::MouseButtonRelease, QPoint(10, 10));
    EXPECT_EQ(boxes, (std::vector<std::string>{"本摄像机的操作需要申请,\n请求应急？"}));
    kvtest::ReceivedRequest request;
    ASSERT_TRUE(platform.WaitForRequest(
        [](const kvtest::ReceivedRequest& r) { return r.cmdType == "EmergencyRequest"; }, kDeadline,
        &request));
    EXPECT_NE(request.body.find("<Seconds>3600</Seconds>"), std::string::npos) << request.body;
    EXPECT_EQ(request.deviceId, kGate);
    EXPECT_TRUE(Instructions(platform, kGate).empty());
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            KvDOMAIN::Camera camera;
            return business->GetCamera(kGate, camera) && camera.EmergencyState == 4;
        },
        kDeadlineMs));
    Mouse(*up, QEvent::MouseButtonPress, QPoint(10, 10));
    Mouse(*up, QEvent::MouseButtonRelease, QPoint(10, 10));
    ASSERT_TRUE(WaitForInstructions(platform, kGate, 2));
    EXPECT_EQ(Instructions(platform, kGate)[0].instruction, 0x08);
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QDir().mkpath(KV_SCREENSHOT_DIR);
        panel->GetQWidget()->grab().save(QString(KV_SCREENSHOT_DIR) + "/lumet_ptz_client.png");
    }

    apptest::ExitClient(client.app);
    platform.Stop();
}

}  // namespace ptz_end_to_end_test
