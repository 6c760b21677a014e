// The task bar's band and the visual manager's colours.
#include <gtest/gtest.h>

#include "Client/Frame/HlvCVisualManager.h"
#include "Client/Frame/TaskBar.h"
#include "Client/Frame/tests/FrameTestSupport.h"
#include "Platform/Ui/ComboBox.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/ResourceModule.h"
#include "UiKit/tests/ScreenshotSupport.h"

namespace bars_test {

class BarsTest : public kvframetest::FrameTest {};

TEST_F(BarsTest, TaskBarStretchesOnlyItsMiddleImage) {
    uitest::RecordingWnd parent;
    ASSERT_TRUE(parent.CreatePopup(CRect(0, 0, 800, 100)));
    parent.ShowWindow(SW_SHOW);
    CTaskBar bar;
    ASSERT_TRUE(bar.Create(CRect(0, 70, 800, 100), &parent, 2002));
    // This grab is of the 800 pixel bar; the one after MoveWindow is of the 600 pixel bar.
    const QImage narrow = uitest::Grab(bar);
    bar.MoveWindow(0, 70, 600, 30);
    const QImage wide = uitest::Grab(bar);
    ASSERT_EQ(narrow.width(), 800);
    ASSERT_EQ(wide.width(), 600);
    // The end images stand at their natural size at both widths.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 8; ++x) EXPECT_EQ(narrow.pixel(x, y), wide.pixel(x, y));
        // The right image is compared by its distance from the right edge: x = 7 looks at column
        // 793 of the first grab and 593 of the second.
        for (int x = 1; x <= 7; ++x) EXPECT_EQ(narrow.pixel(800 - x, y), wide.pixel(600 - x, y));
    }
}

TEST(VisualManager, ColourTableAndButtonTexts) {
    CHlvCVisualManager manager;
    const VisualColours& c = manager.Colours();
    EXPECT_EQ(c.menuBackground, RGB(210, 232, 253));
    EXPECT_EQ(c.menuBorder, RGB(128, 128, 128));
    EXPECT_EQ(c.comboButton[2][0], RGB(122, 153, 242));
    EXPECT_EQ(manager.ButtonTextColour(true, CHlvCVisualManager::kPressed), RGB(255, 255, 255));
    EXPECT_EQ(manager.ButtonTextColour(false, CHlvCVisualManager::kPressed), RGB(255, 223, 127));
    // With the same first argument, state 7 gives white where kPressed gives 255, 223, 127, so the
    // colour depends on both arguments.
    EXPECT_EQ(manager.ButtonTextColour(false, 7), RGB(255, 255, 255));
    const std::string sheet = manager.StyleSheet();
    // The sheet must carry the table's colours in hex: 210, 232, 253 is d2e8fd and 128 three times
    // is 808080.
    EXPECT_NE(sheet.find("QMenu{background:#d2e8fd;border:1px solid #808080"), std::string::npos);
    EXPECT_NE(sheet.find("#4e7aab"), std::string::npos);  // the combo box border
}

TEST_F(BarsTest, TheComboBoxDropButtonShowsItsArrowUnderTheFramesStyle) {
    uitest::RecordingWnd parent;
    ASSERT_TRUE(parent.CreatePopup(CRect(0, 0, 200, 60)));
    // The style goes on the parent alone and before the box exists, and the manager is a
    // temporary: the box must still show its arrow after the manager is gone.
    CHlvCVisualManager().Apply(&parent);
    parent.ShowWindow(SW_SHOW);
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 150, 32),
                             &parent, 100));
    combo.AddString("TCP");
    combo.SetCurSel(0);
    const QImage image = uitest::Grab(combo);
    // The drop button is the right end of the box: its arrow is the only dark spot there.
    int dark = 0;
    // Scans the columns from 18 to 3 pixels before the right edge, 122 to 137 of a 140 pixel box,
    // leaving out the last two. A pixel is dark when its grey value is below 60.
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() - 18; x < image.width() - 2; ++x)
            if (qGray(image.pixel(x, y)) < 60) ++dark;
    // A lower bound, so that the exact shape of the arrow may vary.
    EXPECT_GE(dark, 6);
    EXPECT_TRUE(uitest::Grab(parent).save(kittest::ScreenshotDir() + "/frame_combo_arrow.png"));
}

}  // namespace bars_test
