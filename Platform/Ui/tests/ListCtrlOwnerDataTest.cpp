// A list with owner data: it keeps only the row count and the rows' states, and asks its owner
// for the cells of the rows it paints or is read for.
#include <gtest/gtest.h>

#include <QWheelEvent>
#include <set>
#include <string>

#include "Platform/Ui/ListCtrl.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"

namespace kv_uilistownerdatatest {

constexpr int kRows = 100000;

class UiListOwnerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent_.CreatePopup(CRect(0, 0, 200, 220)));
        parent_.ShowWindow(SW_SHOW);
        ASSERT_TRUE(list_.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA,
                                 CRect(0, 0, 200, 220), &parent_, 7));
        list_.InsertColumn(0, "name", LVCFMT_LEFT, 150, 0);
        list_.InsertColumn(1, "state", LVCFMT_LEFT, 50, 1);
        list_.SetDispInfoHandler([this](LVDISPINFO& cell) {
            asked_.insert(cell.item);
            cell.text = "camera " + std::to_string(cell.item) + "/" + std::to_string(cell.subItem);
            cell.image = cell.item % 7;
        });
        list_.SetItemCount(kRows);
    }
    void TearDown() override {
        list_.DestroyWindow();
        parent_.DestroyWindow();
    }
    QPoint RowCentre(int item) {
        CRect row;
        EXPECT_TRUE(list_.GetItemRect(item, &row, LVIR_BOUNDS));
        return QPoint(row.CenterPoint().x, row.CenterPoint().y);
    }
    void Click(int item) { kvtest::Click(list_, RowCentre(item)); }
    // Press, release, double-click, release: what a double-click brings.
    void DoubleClick(QPoint at) {
        kvtest::DoubleClick(list_, at);
    }
    int DoubleClickNotices() {
        int notices = 0;
        for (const uitest::Received& r : parent_.Of(WM_NOTIFY)) notices += r.wParam == 7;
        return notices;
    }
    void WheelDown(int notches) {
        QWidget* w = list_.GetQWidget();
        const QPoint at(50, 50);
        QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &wheel);
    }

    uitest::RecordingWnd parent_;
    CListCtrl list_;
    std::set<int> asked_;
};

TEST_F(UiListOwnerDataTest, PaintsOnlyTheRowsInViewAskingTheOwner) {
    EXPECT_EQ(list_.GetItemCount(), kRows);
    asked_.clear();
    uitest::Grab(list_);
    const int page = list_.GetCountPerPage();
    ASSERT_GT(page, 0);
    EXPECT_FALSE(asked_.empty());
    EXPECT_EQ(*asked_.begin(), 0);
    EXPECT_LE(*asked_.rbegin(), page);

    WheelDown(2);
    EXPECT_EQ(list_.GetTopIndex(), 6);
    asked_.clear();
    uitest::Grab(list_);
    EXPECT_EQ(*asked_.begin(), 6);
    EXPECT_LE(*asked_.rbegin(), 6 + page);

    EXPECT_EQ(list_.GetItemText(kRows - 1, 1), "camera 99999/1");
    EXPECT_EQ(list_.GetItemImage(12, 0), 5);
    EXPECT_EQ(list_.GetItemText(kRows, 0), "");  // past the count the owner is not asked
    // The rows are the owner's: the list takes none of them.
    EXPECT_EQ(list_.InsertItem(0, "x"), -1);
    EXPECT_FALSE(list_.SetItemText(0, 0, "x"));
    EXPECT_FALSE(list_.DeleteItem(0));
    EXPECT_EQ(list_.GetItemCount(), kRows);
}

TEST_F(UiListOwnerDataTest, AClickSelectsByIndexAndANewCountClearsTheSelection) {
    WheelDown(100);
    const int top = list_.GetTopIndex();
    ASSERT_EQ(top, 300);
    Click(top + 2);
    EXPECT_EQ(list_.GetSelectionMark(), top + 2);
    EXPECT_NE(list_.GetItemState(top + 2, LVIS_SELECTED), 0u);
    EXPECT_EQ(list_.HitTest(CPoint(RowCentre(top + 2).x(), RowCentre(top + 2).y())), top + 2);
    Click(top + 4);
    EXPECT_EQ(list_.GetItemState(top + 2, LVIS_SELECTED), 0u);
    EXPECT_NE(list_.GetItemState(top + 4, LVIS_SELECTED | LVIS_FOCUSED), 0u);

    // A double-click on a row tells the parent, with the row selected; below the rows, nothing.
    parent_.onMessage = [this](UINT message, WPARAM, LPARAM lParam) {
        if (message != WM_NOTIFY) return;
        EXPECT_EQ(reinterpret_cast<const NMHDR*>(lParam)->code, NM_DBLCLK);
        EXPECT_EQ(list_.GetSelectionMark(), 307);
    };
    DoubleClick(RowCentre(top + 7));
    EXPECT_EQ(DoubleClickNotices(), 1);

    // Fewer rows than a page: a click below the last row hits nothing.
    ASSERT_TRUE(list_.SetItemCount(3));
    EXPECT_EQ(list_.GetTopIndex(), 0);
    EXPECT_EQ(list_.GetSelectionMark(), -1);
    for (int item = 0; item < 3; ++item) EXPECT_EQ(list_.GetItemState(item, LVIS_SELECTED), 0u);
    const QPoint below(20, RowCentre(2).y() + 3 * list_.GetRowHeight());
    EXPECT_EQ(list_.HitTest(CPoint(below.x(), below.y())), -1);
    DoubleClick(below);
    EXPECT_EQ(DoubleClickNotices(), 1);
    parent_.onMessage = nullptr;
    EXPECT_TRUE(list_.DeleteAllItems());
    EXPECT_EQ(list_.GetItemCount(), 0);
    EXPECT_FALSE(list_.SetItemCount(-1));
}

// A new count that leaves the rows in view as they were paints nothing but the rows that come,
// go or are redrawn, and what is shown then is what a whole paint shows.
TEST_F(UiListOwnerDataTest, ANewCountWithoutInvalidatingAllRepaintsOnlyTheRowsThatChanged) {
    std::string prefix = "camera ";
    bool grabbing = false;
    list_.SetDispInfoHandler([&](LVDISPINFO& cell) {
        if (!grabbing) asked_.insert(cell.item);
        cell.text = (cell.item == 2 ? prefix : "camera ") + std::to_string(cell.item);
    });
    // What Qt painted is what the list paints as a whole now.
    const auto shownAsAWhole = [&] {
        grabbing = true;
        const bool same = uitest::Painted(list_) == uitest::Grab(list_);
        grabbing = false;
        return same;
    };
    ASSERT_TRUE(uitest::WaitFor(shownAsAWhole));
    ASSERT_GT(list_.GetCountPerPage(), 8);
    struct Step {
        int count;
        std::string prefix;  // of row 2, redrawn when it changes
        std::set<int> asked;
    };
    const Step steps[] = {
        {kRows, "gate ", {2}},    // the same count, one row changed
        {5, "gate ", {}},         // fewer rows: those gone are blanked, none asked again
        {8, "gate ", {5, 6, 7}},  // more rows: only the new ones are asked
    };
    for (const Step& step : steps) {
        asked_.clear();
        ASSERT_TRUE(list_.SetItemCountEx(step.count, LVSICF_NOINVALIDATEALL));
        if (step.prefix != prefix) {
            prefix = step.prefix;
            list_.RedrawItems(2, 2);
        }
        EXPECT_TRUE(uitest::WaitFor(shownAsAWhole)) << step.count;
        EXPECT_EQ(asked_, step.asked) << step.count;
    }
    // Scrolled down, a new count goes back to the top and repaints the whole view.
    ASSERT_TRUE(list_.SetItemCount(kRows));
    WheelDown(1);
    ASSERT_EQ(list_.GetTopIndex(), 3);
    ASSERT_TRUE(uitest::WaitFor(shownAsAWhole));
    asked_.clear();
    ASSERT_TRUE(list_.SetItemCountEx(kRows, LVSICF_NOINVALIDATEALL));
    EXPECT_EQ(list_.GetTopIndex(), 0);
    EXPECT_TRUE(uitest::WaitFor(shownAsAWhole));
    EXPECT_EQ(*asked_.begin(), 0);
    EXPECT_GE(*asked_.rbegin(), list_.GetCountPerPage() - 1);
    // Kept with LVSICF_NOSCROLL while the top row is still there.
    WheelDown(1);
    ASSERT_TRUE(list_.SetItemCountEx(kRows - 1, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL));
    EXPECT_EQ(list_.GetTopIndex(), 3);
}

TEST(UiListPlainTest, APlainListKeepsItsRowsAndRefusesACount) {
    uitest::RecordingWnd parent;
    ASSERT_TRUE(parent.CreatePopup(CRect(0, 0, 100, 100)));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 100, 100), &parent, 7));
    list.InsertColumn(0, "name", LVCFMT_LEFT, 100, 0);
    EXPECT_FALSE(list.SetItemCount(5));
    EXPECT_EQ(list.InsertItem(0, "gate"), 0);
    EXPECT_EQ(list.GetItemText(0, 0), "gate");
    list.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace kv_uilistownerdatatest
