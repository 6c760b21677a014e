// The float-bar base on the offscreen platform: half transparent, the skin's bar image over
// the whole bar, in both skins.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "Platform/Ui/Image.h"
#include "UiKit/tests/KitTestSupport.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Common/DlgVideoFloatBar.h"

namespace dlg_video_float_bar_test {

constexpr UINT kBarTemplate = 48801;  // a tool bar's: 154 x 38 dialog units

class Bar : public CDlgVideoFloatBar {
public:
    // The base is given only the template's id; the template itself has to be registered before
    // Make calls Create.
    Bar() : CDlgVideoFloatBar(kBarTemplate, nullptr) {
        RegisterDialogTemplate(kBarTemplate, DialogTemplate{WS_POPUP, 0, 154, 38});
    }
};

class DlgVideoFloatBarTest : public kittest::KitTest {
protected:
    void TearDown() override {
        // bar_ is a member and outlives TearDown, so its window is ended here, while the fixture
        // is still set up.
        bar_.DestroyWindow();
        KitTest::TearDown();
    }
    // A failed ASSERT in this helper leaves only the helper; the calling test goes on.
    void Make(HMODULE module) {
        bar_.SetSkinModule(module);
        ASSERT_TRUE(bar_.Create(kBarTemplate, nullptr));
        bar_.ShowWindow(SW_SHOWNOACTIVATE);
    }
    Bar bar_;
};

TEST_F(DlgVideoFloatBarTest, TheBarIsHalfTransparent) {
    Make(skin_);
    EXPECT_NE(bar_.GetExStyle() & WS_EX_LAYERED, 0u);
    EXPECT_EQ(bar_.GetLayeredAlpha(), CDlgVideoFloatBar::kAlpha);
    EXPECT_EQ(bar_.GetSkinModule(), skin_);
}

TEST_F(DlgVideoFloatBarTest, TheSkinsBarImageCoversTheWholeBar) {
    Make(skin_);
    CRect client;
    bar_.GetClientRect(&client);
    KvImage image;
    ASSERT_TRUE(image.LoadResource(skin_, CDlgVideoFloatBar::kBackgroundImage, RT_PNG));
    // The expected picture is the resource stretched to the client size without keeping its
    // proportions, so a bar drawn at the image's own size or with margins would differ.
    const QImage expected =
        image.GetQImage().scaled(static_cast<int>(client.Width()), static_cast<int>(client.Height()),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage shot = bar_.GetQWidget()->grab().toImage();
    // The right and bottom edges are exclusive, so subtracting 2 gives a point one pixel in from
    // the last column and row, matching (1, 1) at the other corner.
    for (const CPoint& p : {CPoint(1, 1), client.CenterPoint(),
                            CPoint(client.right - 2, client.bottom - 2)}) {
        const QRgb got = shot.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
        const QRgb want = expected.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
        // The three channel differences are summed: 4 + 4 + 4 passes, 5 + 4 + 4 does not.
        EXPECT_LE(std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) +
                      std::abs(qBlue(got) - qBlue(want)),
                  12)
            << p.x << "," << p.y;
    }
}

TEST_F(DlgVideoFloatBarTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        // The fixture is ended and started again by hand because skinName_ has to be set before
        // SetUp. The calls stay paired: the first TearDown here answers the framework's SetUp, and
        // the framework's TearDown answers the last SetUp.
        bar_.DestroyWindow();
        KitTest::TearDown();
        skinName_ = skin;
        KitTest::SetUp();
        Make(skin_);
        EXPECT_TRUE(kittest::Shot(bar_).save(QString("%1/lumet_videofloatbar_%2.png")
                                                 .arg(kittest::ScreenshotDir(),
                                                      QString(skin).toLower())));
    }
}

}  // namespace dlg_video_float_bar_test
