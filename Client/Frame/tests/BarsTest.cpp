// The task bar's band and the visual manager's colours.
#include <gtest/gtest.h>

#include "Client/Frame/HlvCVisualManager.h"
#include "Client/Frame/TaskBar.h"
#include "Client/Frame/tests/FrameTestSupport.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/ResourceModule.h"

namespace bars_test {

class BarsTest : public kvframetest::FrameTest {};

TEST_F(BarsTest, TaskBarStretchesOnlyItsMiddleImage) {
    uitest::RecordingWnd parent;
    ASSERT_TRUE(parent.CreatePopup(CRect(0, 0, 800, 100)));
    parent.ShowWindow(SW_SHOW);
    CTaskBar bar;
    ASSERT_TRUE(bar.Create(CRect(0, 70, 800, 100), &parent, 2002));
    const QImage narrow = uitest::Grab(bar);
    bar.MoveWindow(0, 70, 600, 30);
    const QImage wide = uitest::Grab(bar);
    ASSERT_EQ(narrow.width(), 800);
    ASSERT_EQ(wide.width(), 600);
    // The end images stand at their natural size at both widths.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 8; ++x) EXPECT_EQ(narrow.pixel(x, y), wide.pixel(x, y));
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
    EXPECT_EQ(manager.ButtonTextColour(false, 7), RGB(255, 255, 255));
    const std::string sheet = manager.StyleSheet();
    EXPECT_NE(sheet.find("QMenu{background:#d2e8fd;border:1px solid #808080"), std::string::npos);
    EXPECT_NE(sheet.find("#4e7aab"), std::string::npos);  // the combo box border
}

}  // namespace bars_test
