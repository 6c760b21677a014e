/*
 * Tests a window's own vertical scroll bar: where it stands, how positions are limited, what
 * clicks on it request and how ScrollWindow moves child windows. A click on the bar arrives in
 * RowsWnd::WindowProc as WM_VSCROLL; the window works out the new position, sets it and scrolls
 * its rows by the difference. The tests compare request, position, bar value and row coordinates.
 * Init has to follow the creation of the window, because it makes the rows as its children.
 */
#include <gtest/gtest.h>

#include <QScrollBar>

#include "Platform/Ui/ScrollBar.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"

namespace kv_uiscrolltest {

constexpr int kPitch = 26;
constexpr int kLastPos = 12;

// Rows on a 26-pixel pitch under a vertical bar of 0..12 with a page of 1; it scrolls by rows as
// its bar asks, the way the record rows of a playback panel do.
class RowsWnd : public uitest::RecordingWnd {
public:
    void Init() {
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = kLastPos;
        // The highest position is nMax - nPage + 1, so a page of 1 lets the bar reach 12 itself.
        info.nPage = 1;
        SetScrollInfo(SB_VERT, &info, TRUE);
        for (int i = 0; i < 16; ++i) {
            rows[i].CreateChild(this, CRect(0, i * kPitch, 100, i * kPitch + 25), 20000 + i);
        }
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_VSCROLL) {
            requests.push_back(LOWORD(wParam));
            const int p = GetScrollPos(SB_VERT);
            // Requests other than the four below leave q equal to p, and the window then scrolls
            // by 0.
            int q = p;
            if (LOWORD(wParam) == SB_LINEDOWN) q = std::min(p + 1, kLastPos);
            if (LOWORD(wParam) == SB_LINEUP) q = std::max(p - 1, 0);
            if (LOWORD(wParam) == SB_PAGEDOWN) q = std::min(p + 5, kLastPos);
            if (LOWORD(wParam) == SB_PAGEUP) q = std::max(p - 5, 0);
            SetScrollPos(SB_VERT, q);
            // A positive distance moves the rows down. Going from position 0 to 1 gives (0 - 1) *
            // 26 = -26, which lifts them by one row.
            ScrollWindow(0, (p - q) * kPitch);
        }
        return RecordingWnd::WindowProc(message, wParam, lParam);
    }
    QScrollBar* Bar() { return GetQWidget()->findChild<QScrollBar*>(); }
    int RowTop(int i) { return rows[i].GetQWidget()->y(); }

    uitest::RecordingWnd rows[16];
    std::vector<UINT> requests;
};

class UiScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(wnd_.CreatePopup(CRect(100, 100, 400, 500)));
        wnd_.Init();
        wnd_.ShowWindow(SW_SHOW);
    }
    void TearDown() override { wnd_.DestroyWindow(); }
    void Press(QPoint at) {
        kvtest::Click(wnd_.Bar(), at);
    }
    RowsWnd wnd_;
};

TEST_F(UiScrollBarTest, BarStandsOutsideTheClientArea) {
    CRect client;
    wnd_.GetClientRect(&client);
    ASSERT_NE(wnd_.Bar(), nullptr);
    EXPECT_TRUE(wnd_.Bar()->isVisible());
    // The pop-up is 300 wide and 400 high, and the bar takes its width from the client area. The
    // height stays whole, as there is no horizontal bar.
    EXPECT_EQ(client.Width(), 300 - wnd_.Bar()->width());
    EXPECT_EQ(wnd_.Bar()->x(), client.Width());
    EXPECT_EQ(client.Height(), 400);
}

TEST_F(UiScrollBarTest, PositionStaysWithinTheRangeLessThePage) {
    struct Case {
        int set;
        int answered;  // the position before
        int pos;
    };
    // The order matters, since each answer is the position left by the case before. Setting 13
    // answers 12 and stays at 12; setting -3 gives 0.
    const Case cases[] = {{5, 0, 5}, {-3, 5, 0}, {12, 0, 12}, {13, 12, 12}, {0, 12, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(wnd_.SetScrollPos(SB_VERT, c.set), c.answered) << c.set;
        SCROLLINFO info;
        ASSERT_TRUE(wnd_.GetScrollInfo(SB_VERT, &info, SIF_ALL));
        EXPECT_EQ(info.nPos, c.pos) << c.set;
        EXPECT_EQ(info.nMin, 0);
        EXPECT_EQ(info.nMax, kLastPos);
        EXPECT_EQ(info.nPage, 1u);
    }
    SCROLLINFO none;
    EXPECT_FALSE(wnd_.GetScrollInfo(SB_HORZ, &none));
}

TEST_F(UiScrollBarTest, ClicksOnTheBarAskTheWindowWhichScrollsItsChildren) {
    struct Case {
        int startPos;
        bool nearEnd;  // the click is near the bar's lower end
        bool onArrow;
        UINT request;
        int pos;
    };
    // Pages are 5 rows and stop at the ends: 9 + 5 is cut to 12, and 3 - 5 to 0.
    const Case cases[] = {
        {0, true, true, SB_LINEDOWN, 1},  {5, false, true, SB_LINEUP, 4},
        {0, true, false, SB_PAGEDOWN, 5}, {9, true, false, SB_PAGEDOWN, 12},
        {3, false, false, SB_PAGEUP, 0},
    };
    for (const Case& c : cases) {
        wnd_.SetScrollPos(SB_VERT, c.startPos);
        // Setting the position does not move the rows, so they are placed to match it. From 9, row
        // 9 starts at the top.
        for (int i = 0; i < 16; ++i) wnd_.rows[i].MoveWindow(0, (i - c.startPos) * kPitch, 100, 25);
        wnd_.requests.clear();
        const QScrollBar* bar = wnd_.Bar();
        const int width = bar->width();
        // The arrows are taken to be as high as the bar is wide: 3 pixels from an end hits an
        // arrow, and 8 pixels beyond the arrow hits the trough. The start positions keep the
        // slider away from the click.
        const int y = c.onArrow ? (c.nearEnd ? bar->height() - 3 : 3)
                                : (c.nearEnd ? bar->height() - width - 8 : width + 8);
        Press(QPoint(width / 2, y));
        // Stops here on an empty list, because front() below needs at least one request.
        ASSERT_FALSE(wnd_.requests.empty()) << c.startPos;
        EXPECT_EQ(wnd_.requests.front(), c.request) << c.startPos;
        EXPECT_EQ(wnd_.GetScrollPos(SB_VERT), c.pos) << c.startPos;
        EXPECT_EQ(bar->value(), c.pos) << "the bar shows what the window set";
        EXPECT_EQ(wnd_.RowTop(c.pos), 0) << "row " << c.pos << " moved to the top";
        EXPECT_EQ(wnd_.RowTop(15), (15 - c.pos) * kPitch);
    }
}

TEST_F(UiScrollBarTest, ScrollWindowWithARectangleLeavesTheChildren) {
    const CRect part(0, 0, 50, 50);
    // With a rectangle given, row 1 keeps its top at 26. The call without one moves it by 7 across
    // and 26 up, to (7, 0).
    wnd_.ScrollWindow(0, -kPitch, &part);
    EXPECT_EQ(wnd_.RowTop(1), kPitch);
    wnd_.ScrollWindow(7, -kPitch);
    EXPECT_EQ(wnd_.RowTop(1), 0);
    EXPECT_EQ(wnd_.rows[1].GetQWidget()->x(), 7);
    EXPECT_EQ(wnd_.Bar()->x(), 300 - wnd_.Bar()->width()) << "the bar is no child to move";
}

}  // namespace kv_uiscrolltest
