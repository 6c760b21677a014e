// The search result list: a pressed row dragged away tells the listener where it went, a
// press elsewhere drags nothing, and a right click marks its row and tells the parent.
#include <gtest/gtest.h>

#include "DeviceTree/Search/FindListCtrl.h"
#include "Testing/Support/Input.h"
#include "UiKit/tests/KitTestSupport.h"

namespace find_list_ctrl_test {

// Moves and drops are kept in separate lists because they arrive in different coordinates: the
// tests expect moves in the list's client coordinates and drops in screen coordinates. droppedRow
// starts at -2 so that an untouched log can't be mistaken for a real row or for -1, the list's
// answer for no row.
struct DragLog : CDragEventListener {
    void OnDragMove(int x, int y) override { moves.push_back(CPoint(x, y)); }
    void OnDrop(int x, int y, HTREEITEM item) override {
        drops.push_back(CPoint(x, y));
        droppedRow = item;
    }
    void OnDragBegin() override { ++begins; }
    std::vector<CPoint> moves, drops;
    HTREEITEM droppedRow = -2;
    int begins = 0;
};

class FindListCtrlTest : public kittest::KitTest {
protected:
    // The host stands at (50, 50), so client and screen points differ and a drop reported in the
    // wrong coordinates fails. Three rows leave the lower part of the 300-pixel-high list empty,
    // which the tests pressing at (20, 280) need.
    void SetUp() override {
        kittest::KitTest::SetUp();
        host_.CreatePopup(CRect(50, 50, 250, 350));
        list_.SetSkinModule(skin_);
        list_.SetDragListener(&log_);
        list_.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), &host_, 4000);
        for (int row = 0; row < 3; ++row)
            list_.InsertItem(row, ("camera " + std::to_string(row)).c_str());
        host_.ShowWindow(SW_SHOW);
    }
    CPoint RowPoint(int row) {
        CRect rect;
        list_.GetItemRect(row, &rect, LVIR_BOUNDS);
        return CPoint(rect.left + 20, (rect.top + rect.bottom) / 2);
    }
    // The button argument is the one that changed and held is what is down after the event. A drag
    // move is therefore NoButton with LeftButton held, and a release passes NoButton as held.
    void Send(QEvent::Type type, CPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        kvtest::Mouse(list_, type, QPoint(static_cast<int>(at.x), static_cast<int>(at.y)), button,
                      held);
    }

    // The host is declared before the list, so the child list is destroyed first.
    uitest::RecordingWnd host_;
    CFindListCtrl list_;
    DragLog log_;
};

TEST_F(FindListCtrlTest, DraggedRowIsReportedAndDropped) {
    const CPoint start = RowPoint(1);
    Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(list_.GetPressedItem(), 1);
    // Two pixels stay under the drag distance and ten pass it, so begins goes from 0 to 1 between
    // these two moves.
    Send(QEvent::MouseMove, CPoint(start.x + 2, start.y), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(log_.begins, 0);  // not far enough yet
    Send(QEvent::MouseMove, CPoint(start.x + 10, start.y), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(log_.begins, 1);
    EXPECT_TRUE(list_.IsDragging());
    Send(QEvent::MouseMove, CPoint(start.x + 30, start.y + 40), Qt::NoButton, Qt::LeftButton);
    ASSERT_FALSE(log_.moves.empty());
    EXPECT_EQ(log_.moves.back(), CPoint(start.x + 30, start.y + 40));
    Send(QEvent::MouseButtonRelease, CPoint(start.x + 30, start.y + 40), Qt::LeftButton,
         Qt::NoButton);
    EXPECT_FALSE(list_.IsDragging());
    ASSERT_EQ(log_.drops.size(), 1u);
    EXPECT_EQ(log_.droppedRow, 1);
    // The release point is converted from client to screen coordinates, the form in which OnDrop
    // reports it.
    CPoint screen(start.x + 30, start.y + 40);
    list_.ClientToScreen(&screen);
    EXPECT_EQ(log_.drops[0], screen);
}

TEST_F(FindListCtrlTest, ADragHeadingDownOffTheRowCarriesThePressedRow) {
    const CPoint start = RowPoint(1);
    Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // Only one pixel sideways but 30 down: vertical distance alone has to start the drag. The row
    // dropped is still 1, the one pressed, whatever lies under the pointer by then.
    Send(QEvent::MouseMove, CPoint(start.x + 1, start.y + 30), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(list_.IsDragging());
    Send(QEvent::MouseButtonRelease, CPoint(start.x + 1, start.y + 60), Qt::LeftButton,
         Qt::NoButton);
    ASSERT_EQ(log_.drops.size(), 1u);
    EXPECT_EQ(log_.droppedRow, 1);
}

TEST_F(FindListCtrlTest, PressOutsideTheRowsDragsNothing) {
    // Row 0 is selected beforehand to show that a press on empty space leaves the selection as it
    // was.
    list_.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    const CPoint empty(20, 280);
    Send(QEvent::MouseButtonPress, empty, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(list_.GetPressedItem(), -1);
    Send(QEvent::MouseMove, CPoint(60, 200), Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, CPoint(60, 200), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(log_.begins, 0);
    EXPECT_TRUE(log_.drops.empty());
    EXPECT_NE(list_.GetItemState(0, LVIS_SELECTED), 0u);
}

TEST_F(FindListCtrlTest, RightClickMarksTheRowAndTellsTheParent) {
    // The press on empty space comes first and must send nothing, so the single notice counted
    // later belongs to the press on row 2.
    Send(QEvent::MouseButtonPress, CPoint(20, 280), Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(host_.Of(WM_NOTIFY).empty());
    Send(QEvent::MouseButtonPress, RowPoint(2), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(list_.GetSelectionMark(), 2);
    const auto notices = host_.Of(WM_NOTIFY);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].wParam, static_cast<WPARAM>(NM_RCLICK));
}

}  // namespace find_list_ctrl_test
