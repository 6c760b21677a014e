// The client against a test platform that stops and starts again on the same ports, as an
// operator meets it: the live page's tree counts every camera off line while the link is down
// and, once the client has logged in again, shows the platform's on-line counts and the camera
// that hides while off line again, without on-line notices sent by hand. The client finds its plug-ins beside its
// program, so the test runs a copy of itself from a program folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Client/App/TavrinApp.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/App/tests/EndToEndSupport.h"
#include "Client/Frame/DlgReconnect.h"
#include "Client/Host/UIManager.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/TempFolder.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

namespace platform_restart_end_to_end_test {

constexpr const char* kInner = "KV_PLATFORM_RESTART_E2E_INNER";
constexpr int kDeadlineMs = 30000;
constexpr int kLivePage = 1001;
// The fixture's top department: four of its five cameras on line; with the link down every
// camera is off line and 二号楼走廊, which hides while off line, leaves the tree.
constexpr const char* kOnlineCounts = "总部(4/5)";
constexpr const char* kOfflineCounts = "总部(0/4)";

TEST(PlatformRestartEndToEnd, AfterThePlatformStartsAgainTheTreeShowsItsOnlineCounts) {
    if (std::getenv(kInner) != nullptr) GTEST_SKIP() << "the inner run plays";
    // The session's keepalive and re-login times in the inner run, twenty times faster.
    kvtest::ScopedEnv scale("KV_SOKEL_TIME_SCALE", "0.05");
    apptest::ExpectInnerRunPasses("PlatformRestartEndToEnd", kInner, "PlatformRestartEndToEnd.Inner*");
}

TEST(PlatformRestartEndToEnd, InnerRun) {
    if (std::getenv(kInner) == nullptr) GTEST_SKIP() << "run by the outer test";
    kvtest::PlatformOptions options = apptest::AutoLoginPlatformOptions();
    auto platform = std::make_unique<kvtest::TestPlatform>(options);
    ASSERT_TRUE(apptest::StartForAutoLogin(*platform));

    apptest::FolderClient client;
    ASSERT_TRUE(client.app.InitInstance());
    for (const std::string& box : client.answers.boxes) ADD_FAILURE() << "message box: " << box;
    ASSERT_TRUE(CUIManager::GetInstance()->Activate(kLivePage, -1));
    CCustomTreeCtrl* tree = nullptr;
    const auto counts = [&tree](const char* label) -> testing::AssertionResult {
        if (apptest::WaitForTree(
                "CDlgDeviceGroup",
                [label](CCustomTreeCtrl& t) { return apptest::FindItem(t, label) != 0; }, &tree,
                kDeadlineMs))
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "the top item reads "
               << (tree != nullptr ? tree->GetItemText(tree->GetRootItem()) : std::string("-"));
    };
    ASSERT_TRUE(counts(kOnlineCounts));

    // The link goes: while the reconnect dialog is up the tree counts every camera off line;
    // the platform starts again on the same ports and the dialog closes by itself once the
    // client is logged in again.
    options.sipPort = platform->SipPort();
    options.mediaPort = platform->MediaPort();
    options.alarmPort = platform->AlarmPort();
    bool reconnected = false;
    client.answers.scripted.push_back([&](CDialog& d) -> INT_PTR {
        EXPECT_NE(dynamic_cast<CDlgReconnect*>(&d), nullptr);
        EXPECT_TRUE(counts(kOfflineCounts)) << "every camera off line while the link is down";
        platform = std::make_unique<kvtest::TestPlatform>(options);
        std::string error;
        EXPECT_TRUE(platform->Start(&error)) << error;
        reconnected = uitest::WaitFor([&d] { return !d.IsInModalLoop(); }, kDeadlineMs);
        return reconnected ? IDOK : IDCANCEL;
    });
    platform->Stop();
    ASSERT_TRUE(uitest::WaitFor([&] { return reconnected; }, kDeadlineMs));
    EXPECT_TRUE(counts(kOnlineCounts)) << "the platform's on-line counts after the new login";

    apptest::ExitClient(client.app);
    platform->Stop();
}

}  // namespace platform_restart_end_to_end_test
