// The playback page in the client against the test platform with the real libraries: a
// record handed to the host's PlayRemoteRecord plays the platform's moving pattern in a window
// of the page; the float bar's buttons, clicked as the operator does, record it as a program
// stream, snap a picture, speed it up, pause and resume it at the platform, and stop it. The
// operator log holds the start and the stop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Business/BusinessManager.h"
#include "Client/App/TavrinApp.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/App/tests/EndToEndSupport.h"
#include "Client/Host/UIManager.h"
#include "Platform/Ui/Pointer.h"
#include "Testing/Platform/MansRtspRequest.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/Input.h"
#include "Testing/Support/Program.h"
#include "plugins/Rewa/Bars/DlgPlaybackFloatBar.h"
#include "plugins/Rewa/Window/PlayBackVideoWnd.h"
#include "plugins/Rewa/Window/PlaybackChildWnd.h"

namespace playback_end_to_end_test {

using Bar = CDlgPlaybackFloatBar;

constexpr const char* kInner = "KV_PLAYBACK_E2E_INNER";
constexpr int kPlaybackRight = 5;
constexpr int kRecordFolderSetting = 7;
constexpr int kSnapshotFolderSetting = 8;
constexpr auto kWait = std::chrono::seconds(30);
constexpr int kWaitMs = 30000;

// The page's windows live in the module; the test reads them through their own classes'
// inline accessors, found by their run-time class names.
CPlayBackVideoWnd* PlayingWindow() {
    for (QWidget* widget : QApplication::allWidgets()) {
        CWnd* wnd = CWnd::FromWidget(widget);
        if (wnd == nullptr || GetRuntimeClassName(wnd) != "CPlayBackVideoWnd") continue;
        auto* window = static_cast<CPlayBackVideoWnd*>(wnd);
        if (window->GetWndNumber() == 1) return window;
    }
    return nullptr;
}

// The pointer over the picture brings the float bar up; the button is pressed and released
// there as the operator clicks it. False when the button is not there to click.
bool ClickBarButton(CPlayBackVideoWnd& window, UINT id) {
    kvtest::Mouse(*window.Surface(), QEvent::MouseMove, QPoint(30, 30));
    CWnd* bar = window.FloatBar();
    CWnd* button = bar != nullptr ? bar->GetDlgItem(static_cast<int>(id)) : nullptr;
    if (button == nullptr || !bar->IsWindowVisible() || !button->IsWindowVisible() ||
        !button->IsWindowEnabled())
        return false;
    kvtest::Click(*button, QPoint(5, 5));
    return true;
}

PlayRecordMap GateRecord() {
    HLV_DATA_TYPE::RECORD_INFO record;
    std::snprintf(record.DeviceID, sizeof record.DeviceID, "%s", apptest::kGateCamera);
    record.StartTime = HLV_DATA_TYPE::HLV_TIME{2013, 5, 7, 8, 0, 0, 0};
    record.EndTime = HLV_DATA_TYPE::HLV_TIME{2013, 5, 7, 9, 0, 0, 0};
    return PlayRecordMap{{1, {record}}};
}

void SetFolder(IBusiness* business, int setting, const std::string& path) {
    KvDOMAIN::Cavel folder;
    business->GetCavel(setting, folder);
    std::snprintf(folder.PrimaryValue, sizeof folder.PrimaryValue, "%s", path.c_str());
    business->SetCavel(setting, folder);
}

// What the platform streams and was asked inside calls, for a failed wait.
std::string Described(kvtest::TestPlatform& platform) {
    std::string text;
    for (const kvtest::StreamInfo& stream : platform.Streams()) {
        text += stream.kind + " frames " + std::to_string(stream.framesSent) +
                (stream.ended ? " ended" : "") + (stream.paused ? " paused" : "") + " scale " +
                std::to_string(stream.scale) + "; ";
    }
    for (const kvtest::ReceivedRequest& r : platform.Requests()) {
        if (r.method == "INFO" || r.method == "BYE") text += r.method + " " + r.cmdType + "; ";
    }
    return text;
}

// The files of a folder, once there is one that is not empty.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.file_size() > 0) files.push_back(entry.path().string());
    }
    return files;
}

// A playback control with that verb that the platform got inside the call; false when none
// came or it was not answered.
bool ControlArrived(kvtest::TestPlatform& platform, const std::string& verb,
                    kvtest::MansRtspRequest* control) {
    kvtest::ReceivedRequest info;
    if (!platform.WaitForRequest(
            [&](const kvtest::ReceivedRequest& r) {
                return r.method == "INFO" && r.root == "MANSRTSP" && r.cmdType == verb;
            },
            kWait, &info))
        return false;
    return kvtest::MansRtspRequest::Parse(info.body, control) && info.status == 200;
}

bool PlaybackStream(kvtest::TestPlatform& platform, bool (*condition)(const kvtest::StreamInfo&)) {
    return platform.WaitForStreams(
        [condition](const std::vector<kvtest::StreamInfo>& streams) {
            return streams.size() == 1 && streams[0].kind == "Playback" && condition(streams[0]);
        },
        kWait);
}

TEST(PlaybackEndToEnd, ARemoteRecordPlaysFromThePlatformAndFollowsTheFloatBar) {
    if (std::getenv(kInner) != nullptr) GTEST_SKIP() << "the inner run plays";
    apptest::ExpectInnerRunPasses("PlaybackEndToEnd", kInner, "PlaybackEndToEnd.Inner*");
}

TEST(PlaybackEndToEnd, InnerRun) {
    if (std::getenv(kInner) == nullptr) GTEST_SKIP() << "run by the outer test";
    const std::string work = apptest::TempFolder();
    kvtest::PlatformOptions platformOptions = apptest::AutoLoginPlatformOptions();
    ASSERT_TRUE(apptest::MakeRecords(30, &platformOptions));
    // The channel asks for 16 times the pace while its cache is short; at a sixteenth the
    // recording comes in real time, so that data still reaches the player (and the local
    // recording, which takes what the player is given from its start on) while the test runs.
    platformOptions.pace = 1.0 / 16;
    kvtest::TestPlatform platform(platformOptions);
    ASSERT_TRUE(apptest::StartForAutoLogin(platform));

    apptest::FolderClient client;
    ASSERT_TRUE(client.app.InitInstance());
    for (const std::string& box : client.answers.boxes) ADD_FAILURE() << "message box: " << box;

    ASSERT_TRUE(apptest::WaitForRights(apptest::kGateCamera, {kPlaybackRight}));
    IBusiness* business = BusinessManager::GetInstance();
    const std::string records = work + "records", snapshots = work + "snapshots";
    std::filesystem::create_directories(records);
    std::filesystem::create_directories(snapshots);
    SetFolder(business, kRecordFolderSetting, records);
    SetFolder(business, kSnapshotFolderSetting, snapshots);

    EXPECT_EQ(CUIManager::GetInstance()->PlayRemoteRecord(GateRecord()), 0);
    ASSERT_TRUE(PlaybackStream(platform, [](const kvtest::StreamInfo& s) {
        return s.deviceId == apptest::kGateCamera && s.framesSent > 10;
    }));
    CPlayBackVideoWnd* window = PlayingWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(uitest::WaitFor([&] { return window->IsActive(); }, kWaitMs));
    // Recording from the first picture on.
    ASSERT_TRUE(ClickBarButton(*window, Bar::kRecordOn));
    EXPECT_TRUE(window->IsRecording());
    // The window's picture is the pattern, and it moves.
    std::vector<uint32_t> first, later;
    int width = 0, height = 0;
    const HWND surface = window->Surface()->GetSafeHwnd();
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            first = apptest::Picture(surface, &width, &height);
            return apptest::DistinctColours(first) > 4u;
        },
        kWaitMs))
        << "colour bars, not one colour";
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            later = apptest::Picture(surface, &width, &height);
            return !later.empty() && later != first;
        },
        kWaitMs))
        << "the pattern moves";
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        kvtest::Mouse(*window->Surface(), QEvent::MouseMove, QPoint(30, 30));
        QCoreApplication::processEvents();
        QDir().mkpath(KV_SCREENSHOT_DIR);
        // The whole screen: the float bar is a window of its own over the picture.
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString(KV_SCREENSHOT_DIR) + "/Nocta_playback_client_playing.png"));
    }

    // The channel caches the recording and plays from its cache: while the cache is short, it
    // asks the platform for more than the pace of the picture.
    kvtest::MansRtspRequest control;
    ASSERT_TRUE(ControlArrived(platform, "SPEED", &control));
    EXPECT_TRUE(control.hasScale);
    EXPECT_GT(control.scale, 1.0);

    // A snapshot while it plays.
    ASSERT_TRUE(ClickBarButton(*window, Bar::kCapture));
    std::vector<std::string> pictures;
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return !(pictures = FilesIn(snapshots)).empty(); }, kWaitMs));

    // Faster plays the cache at twice the pace.
    ASSERT_TRUE(ClickBarButton(*window, Bar::kFaster));
    EXPECT_FLOAT_EQ(window->GetSpeed(), 2.0f);
    EXPECT_TRUE(window->IsPlaying());

    // Pause and resume reach the platform, which holds its stream and lets it go again.
    ASSERT_TRUE(ClickBarButton(*window, Bar::kPause));
    ASSERT_TRUE(ControlArrived(platform, "PAUSE", &control));
    EXPECT_TRUE(PlaybackStream(platform, [](const kvtest::StreamInfo& s) { return s.paused; }))
        << Described(platform);
    EXPECT_TRUE(window->IsPaused());
    ASSERT_TRUE(ClickBarButton(*window, Bar::kPlay));
    ASSERT_TRUE(ControlArrived(platform, "RESUME", &control));
    EXPECT_TRUE(PlaybackStream(platform, [](const kvtest::StreamInfo& s) { return !s.paused; }));
    EXPECT_FALSE(window->IsPaused());
    // The picture moves on after the pause.
    const std::vector<uint32_t> paused = apptest::Picture(surface, &width, &height);
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            later = apptest::Picture(surface, &width, &height);
            return !later.empty() && later != paused;
        },
        kWaitMs))
        << "the picture moves after the pause";

    // The recording is the program stream as it came.
    ASSERT_TRUE(ClickBarButton(*window, Bar::kRecordOff));
    EXPECT_FALSE(window->IsRecording());
    std::vector<std::string> recordings;
    ASSERT_TRUE(uitest::WaitFor([&] { return !(recordings = FilesIn(records)).empty(); }, kWaitMs));
    ASSERT_EQ(recordings.size(), 1u);
    std::string probe;
    EXPECT_EQ(kvtest::RunProgram({"ffprobe", "-v", "error", "-show_entries",
                                  "format=format_name:stream=codec_name", "-of", "csv=p=0",
                                  recordings[0]},
                                 &probe),
              0)
        << probe;
    EXPECT_NE(probe.find("mpeg"), std::string::npos) << probe;
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].substr(pictures[0].size() - 4), ".bmp");
    std::ifstream bmp(pictures[0], std::ios::binary);
    char magic[2] = {};
    bmp.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");

    // Stop ends the call.
    ASSERT_TRUE(ClickBarButton(*window, Bar::kStop));
    EXPECT_FALSE(window->IsPlaying());
    EXPECT_TRUE(platform.WaitForStreams(
        [](const std::vector<kvtest::StreamInfo>& streams) { return streams.empty(); }, kWait))
        << Described(platform);

    apptest::ExitClient(client.app);
    platform.Stop();

    const auto rows = apptest::LogRows(apptest::ProgramFolder() + "log.db");
    const std::string started =
        std::string("回放<") + apptest::kGateCamera + ">摄像机从<2013/5/7 8:0:0>到<2013/5/7 9:0:0>操作";
    const std::pair<std::string, std::string> start(started, "成功");
    const std::pair<std::string, std::string> stop(
        std::string("停止回放<") + apptest::kGateCamera + ">摄像机操作", "成功");
    EXPECT_NE(std::find(rows.begin(), rows.end(), start), rows.end()) << rows.size() << " rows";
    EXPECT_NE(std::find(rows.begin(), rows.end(), stop), rows.end()) << rows.size() << " rows";
}

}  // namespace playback_end_to_end_test
