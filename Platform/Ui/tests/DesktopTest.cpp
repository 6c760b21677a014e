/*
 * Checks what the desktop functions answer for screen size, work area, task bar and cursor, and
 * where CenterWindow places a window within the work area. Test hooks can put a function in place
 * of each of these sources; with none set, the answers come from the real screen. The hooks are
 * set through free functions and outlast the test that set them, so the fixture clears all four
 * after each test.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "Platform/Ui/Desktop.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"

namespace kv_uidesktoptest {

class DesktopTest : public ::testing::Test {
protected:
    void TearDown() override {
        kvui::test::SetScreenProvider(nullptr);
        kvui::test::SetWorkAreaProvider(nullptr);
        kvui::test::SetTaskbarProvider(nullptr);
        kvui::test::SetCursorProvider(nullptr);
    }
};

TEST_F(DesktopTest, WithoutProvidersTheScreenAnswers) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen->geometry().width());
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen->geometry().height());
    RECT area{};
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(area.right - area.left, screen->availableGeometry().width());
    // An unknown action is refused, and an unknown metric answers 0.
    EXPECT_FALSE(SystemParametersInfo(0x1234, 0, &area, 0));
    EXPECT_EQ(GetSystemMetrics(77), 0);
    POINT cursor;
    EXPECT_TRUE(GetCursorPos(&cursor));
    // The offscreen screen is all work area: no task bar.
    RECT bar{1, 2, 3, 4};
    // The rectangle starts with other values, so the next check proves that a failed call empties
    // it.
    EXPECT_FALSE(GetTaskbarRect(&bar));
    EXPECT_EQ(CRect(bar), CRect());
}

TEST_F(DesktopTest, ProvidersAnswerInstead) {
    kvui::test::SetScreenProvider([] { return SIZE{1920, 1080}; });
    kvui::test::SetWorkAreaProvider([] { return RECT{0, 0, 1920, 1040}; });
    kvui::test::SetTaskbarProvider([](RECT* r) {
        *r = RECT{0, 1040, 1920, 1080};
        return true;
    });
    kvui::test::SetCursorProvider([](POINT* p) {
        *p = POINT{17, 23};
        return true;
    });
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    RECT area{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(CRect(area), CRect(0, 0, 1920, 1040));
    RECT bar{};
    EXPECT_TRUE(GetTaskbarRect(&bar));
    EXPECT_EQ(CRect(bar), CRect(0, 1040, 1920, 1080));
    POINT cursor;
    EXPECT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(CPoint(cursor), CPoint(17, 23));
}

// Unlike the task bar's rectangle, the point keeps its old value on failure; a null pointer just
// answers FALSE.
TEST_F(DesktopTest, AnUnreadableCursorLeavesThePointAlone) {
    kvui::test::SetCursorProvider([](POINT*) { return false; });
    POINT cursor{5, 6};
    EXPECT_FALSE(GetCursorPos(&cursor));
    EXPECT_EQ(CPoint(cursor), CPoint(5, 6));
    EXPECT_FALSE(GetCursorPos(nullptr));
}

}  // namespace kv_uidesktoptest

namespace kv_uidesktoptest {

// A window centred on its owner stays inside the work area, moved up or left as needed, as a
// chooser over a list at the bottom of the screen would otherwise hang off it.
TEST_F(DesktopTest, AWindowCentredOnItsOwnerStaysInsideTheWorkArea) {
    kvui::test::SetWorkAreaProvider([] { return RECT{0, 0, 1920, 1040}; });
    // The window is centred first, then pushed back inside. At the bottom, the owner's centre is
    // (1650, 940); less half the size, 120 and 161, that gives (1530, 779). The lower edge would
    // be at 1101, so the top becomes 1040 - 322 = 718. Past the right edge, 1950 - 120 = 1830
    // becomes 1920 - 240 = 1680.
    struct Case {
        const char* name;
        CRect owner;
        CPoint placed;  // the 240 x 322 window's top left
    } cases[] = {
        {"an owner in the middle", CRect(760, 300, 1160, 700), CPoint(840, 339)},
        {"an owner at the bottom", CRect(1400, 840, 1900, 1040), CPoint(1530, 718)},
        {"an owner past the right edge", CRect(1800, 100, 2100, 300), CPoint(1680, 39)},
        {"an owner above the top", CRect(0, -300, 200, 100), CPoint(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uitest::RecordingWnd owner;
        uitest::RecordingWnd chooser;
        ASSERT_TRUE(owner.CreatePopup(c.owner));
        owner.ShowWindow(SW_SHOW);
        ASSERT_TRUE(chooser.CreatePopup(CRect(0, 0, 240, 322)));
        // The chooser has not been shown yet, so it is placed while still hidden.
        chooser.CenterWindow(&owner);
        CRect placed;
        chooser.GetWindowRect(&placed);
        EXPECT_EQ(placed.TopLeft(), c.placed);
        chooser.DestroyWindow();
        owner.DestroyWindow();
    }
}

}  // namespace kv_uidesktoptest
