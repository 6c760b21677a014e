// Pictures of the update window in each skin, for people to look at: as offered, during the
// download and after it.
#include <gtest/gtest.h>

#include "Tools/Novar/tests/NovarWindowTest.h"
#include "UiKit/tests/ScreenshotSupport.h"

namespace novar_screenshots_test {

// Each test runs once per skin; the parameter is the skin's name and also ends the picture's file
// name.
class NovarScreenshots : public novartest::NovarWindowTest,
                         public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        // Set before the base SetUp, so that everything prepared there can already use this skin.
        skinName_ = GetParam();
        NovarWindowTest::SetUp();
    }
    void Save(CWnd& window, const char* state) {
        // Gives, for example, "novar_offered_Nocta.png", so no state or skin overwrites another.
        const QString path = kittest::ScreenshotDir() + "/novar_" + state + "_" + GetParam() + ".png";
        const QImage image = kittest::Shot(window);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }
};

// The peer sends the 81920 bytes slowly, which leaves time to take a picture at about 40 percent,
// while the bar is partly filled and the stop button is shown.
TEST_P(NovarScreenshots, OfferedDownloadingAndSucceeded) {
    folder_.Peer().Put("pkg/setup/Client.exe", std::string(80 * 1024, 'n'));
    folder_.ServeDescription("8.1.0.0", "slow/pkg/setup/Client.exe");
    RunWindow([&](CNovarDlg& w) {
        ChooseDownloads(w);
        Save(w, "offered");
        Click(w, CNovarDlg::kDownloadButtonId);
        ASSERT_TRUE(WaitPercent(40));
        Save(w, "downloading");
        ASSERT_TRUE(WaitStatus(w, "下载成功"));
        Save(w, "succeeded");
    });
}

INSTANTIATE_TEST_SUITE_P(Skins, NovarScreenshots, ::testing::Values("Nocta", "Cyano"));

}  // namespace novar_screenshots_test
