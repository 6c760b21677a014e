// The client closed while the live page's device panel still loads a platform of 20,000
// cameras: the exit stops the panel's loaders mid-tree, leaves the platform and ends the
// program cleanly. The client finds its plug-ins beside its program, so the test runs a copy
// of itself from a program folder of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "Client/App/TavrinApp.h"
#include "Client/App/tests/EndToEndSupport.h"
#include "Client/Host/UIManager.h"
#include "UiKit/Tree/CustomTreeCtrl.h"
#include "Testing/Platform/TestPlatform.h"

namespace device_panel_teardown_end_to_end_test {

constexpr const char* kInner = "KV_DEVICE_PANEL_TEARDOWN_E2E_INNER";
constexpr int kCameras = 20000;
constexpr int kLivePage = 1001;

TEST(DevicePanelTeardownEndToEnd, ClosingWhileTwentyThousandCamerasLoadExitsCleanly) {
    if (std::getenv(kInner) != nullptr) GTEST_SKIP() << "the inner run closes the client";
    apptest::ExpectInnerRunPasses("DevicePanelTeardownEndToEnd", kInner,
                                  "DevicePanelTeardownEndToEnd.Inner*");
}

TEST(DevicePanelTeardownEndToEnd, InnerRun) {
    if (std::getenv(kInner) == nullptr) GTEST_SKIP() << "run by the outer test";
    kvtest::PlatformOptions platformOptions = apptest::AutoLoginPlatformOptions();
    platformOptions.generatedCameras = kCameras;
    kvtest::TestPlatform platform(platformOptions);
    ASSERT_TRUE(apptest::StartForAutoLogin(platform));

    apptest::FolderClient client;
    ASSERT_TRUE(client.app.InitInstance());
    for (const std::string& box : client.answers.boxes) ADD_FAILURE() << "message box: " << box;

    // The live page opens and its panel starts loading on its loader thread; the tree, shown at
    // once, is still short of the cameras when the close comes straight after.
    ASSERT_TRUE(CUIManager::GetInstance()->Activate(kLivePage, -1));
    CCustomTreeCtrl* tree = apptest::ShownTreeIn("CDlgDeviceGroup");
    ASSERT_NE(tree, nullptr);
    ASSERT_LT(tree->GetCount(), static_cast<UINT>(kCameras)) << "the tree was complete";

    apptest::ExitClient(client.app);
    EXPECT_TRUE(platform.WaitForRequest(
        [](const kvtest::ReceivedRequest& r) { return r.method == "REGISTER" && r.expires == 0; },
        std::chrono::seconds(10)))
        << "the client left the platform";
    platform.Stop();
}

}  // namespace device_panel_teardown_end_to_end_test
