// Grid lines of a report list: the bottom and right edge of every cell, on down to the bottom
// of the view, over what the rows paint; none without the style.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "Platform/Ui/Brush.h"
#include "Platform/Ui/ListCtrl.h"
#include "Platform/Ui/tests/UiTestSupport.h"

namespace kv_uilistgridlinestest {

// A report list with three empty rows and columns 60 and 40 wide. Empty texts and a black
// background keep the sampled pixels free of anything but grid lines.
class UiListGridLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent_.CreatePopup(CRect(0, 0, 200, 150)));
        parent_.ShowWindow(SW_SHOW);
        ASSERT_TRUE(list_.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 150),
                                 &parent_, 7));
        list_.SetBkColor(RGB(0, 0, 0));
        list_.InsertColumn(0, "name", LVCFMT_LEFT, 60, 0);
        list_.InsertColumn(1, "state", LVCFMT_LEFT, 40, 1);
        for (int i = 0; i < 3; ++i) list_.InsertItem(i, "");
    }
    void TearDown() override {
        list_.DestroyWindow();
        parent_.DestroyWindow();
    }
    bool IsLine(int x, int y) {
        // Grabs the widget afresh on each call, so a style change shows without waiting for a
        // paint.
        const QRgb p = list_.GetQWidget()->grab().toImage().pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p)) == GetSysColor(COLOR_3DFACE);
    }
    uitest::RecordingWnd parent_;
    CListCtrl list_;
};

TEST_F(UiListGridLinesTest, EdgesOfEveryCellDownToTheBottomOfTheView) {
    const int top = list_.GetHeaderHeight();
    const int row = list_.GetRowHeight();
    struct Case {
        const char* what;
        int x;
        int y;
        bool line;
    };
    // The columns cover x 0 to 99, so their right edges are at 59 and 99, and 150 lies beside
    // them. Only three rows exist, so the bottom of a fifth row, top + 5 * row - 1, tests the
    // lines that go on below the items.
    const Case cases[] = {
        {"bottom of the first row", 10, top + row - 1, true},
        {"inside the first row", 10, top + row / 2, false},
        {"right edge of the first column", 59, top + row / 2, true},
        {"right edge of the last column", 99, top + row / 2, true},
        {"beside the columns", 150, top + row - 1, false},
        {"below the rows", 10, top + 5 * row - 1, true},
        {"inside a row below the rows", 10, top + 5 * row - 3, false},
    };
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (const Case& c : cases) EXPECT_EQ(IsLine(c.x, c.y), c.line) << c.what;
    // The new set of styles leaves the grid out, so even the pixels that were lines have to lose
    // that colour.
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (const Case& c : cases) EXPECT_FALSE(IsLine(c.x, c.y)) << c.what;
}

}  // namespace kv_uilistgridlinestest
