// The live page's last view across a restart of the client, against the test platform with
// the real libraries: a camera played in a pane is saved when the client exits (ResetPreview
// is on by default) and plays again in its pane when the page opens after the next start.
// Each start is a run of this program in one program folder that both runs share.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "Client/App/TavrinApp.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/App/tests/EndToEndSupport.h"
#include "Client/Host/PlugInInterface.h"
#include "Client/Host/UIManager.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/Sqlite3.h"
#include "Testing/Support/TempFolder.h"

namespace view_restore_end_to_end_test {

constexpr const char* kInner = "KV_VIEW_RESTORE_E2E_INNER";

bool PlatformStreams(kvtest::TestPlatform& platform) {
    return platform.WaitForStreams(
        [](const std::vector<kvtest::StreamInfo>& streams) {
            return streams.size() == 1 && streams[0].deviceId == apptest::kGateCamera &&
                   streams[0].framesSent > 10;
        },
        std::chrono::seconds(30));
}

// One start of the client logged in to a fresh platform; `work` runs while it is up.
void RunClient(const std::function<void(kvtest::TestPlatform&)>& work) {
    kvtest::PlatformOptions options = apptest::AutoLoginPlatformOptions();
    kvtest::TestPlatform platform(options);
    ASSERT_TRUE(apptest::StartForAutoLogin(platform));
    apptest::FolderClient client;
    ASSERT_TRUE(client.app.InitInstance());
    ASSERT_TRUE(apptest::WaitForRights(apptest::kGateCamera, {1}));
    work(platform);
    apptest::ExitClient(client.app);
    platform.Stop();
}

TEST(ViewRestoreEndToEnd, ThePaneSavedAtExitPlaysAgainAfterARestart) {
    if (std::getenv(kInner) != nullptr) GTEST_SKIP() << "the inner runs play";
    kvtest::TempFolder kept;
    const std::string folder = kept.Path() + "/";
    std::string output;
    ASSERT_EQ(apptest::RunInKeptProgramFolder(folder, "ViewRestoreEndToEnd", kInner,
                                              "ViewRestoreEndToEnd.InnerFirstStart", &output),
              0)
        << output;
    EXPECT_EQ(kvtest::Sqlite3Value(folder + "cms_client.db", "select WndNo || ':' || CameraId from ViewStatus"),
              std::string("1:") + apptest::kGateCamera);
    ASSERT_EQ(apptest::RunInKeptProgramFolder(folder, "ViewRestoreEndToEnd", kInner,
                                              "ViewRestoreEndToEnd.InnerSecondStart", &output),
              0)
        << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

TEST(ViewRestoreEndToEnd, InnerFirstStart) {
    if (std::getenv(kInner) == nullptr) GTEST_SKIP() << "run by the outer test";
    RunClient([](kvtest::TestPlatform& platform) {
        EXPECT_GE(CUIManager::GetInstance()->PlayVideo(apptest::kGateCamera), 0);
        EXPECT_TRUE(PlatformStreams(platform));
    });
}

TEST(ViewRestoreEndToEnd, InnerSecondStart) {
    if (std::getenv(kInner) == nullptr) GTEST_SKIP() << "run by the outer test";
    RunClient([](kvtest::TestPlatform& platform) {
        // The operator opens the live page; nothing else asks for the camera.
        ASSERT_TRUE(CUIManager::GetInstance()->OpenWindow(PlugInIds::kLiveVideo, -1));
        // The reopening runs on the GUI thread: the wait runs its events.
        EXPECT_TRUE(uitest::WaitFor(
            [&] {
                const std::vector<kvtest::StreamInfo> streams = platform.Streams();
                return streams.size() == 1 && streams[0].deviceId == apptest::kGateCamera &&
                       streams[0].framesSent > 10;
            },
            30000));
        int width = 0, height = 0;
        EXPECT_TRUE(uitest::WaitFor(
            [&] {
                for (CWnd* pane : apptest::ShownWindows("CLiveVideoWnd"))
                    if (apptest::DistinctColours(apptest::Picture(pane->GetSafeHwnd(), &width, &height)) > 4u)
                        return true;
                return false;
            },
            30000))
            << "the restored pane shows the pattern";
    });
}

}  // namespace view_restore_end_to_end_test
