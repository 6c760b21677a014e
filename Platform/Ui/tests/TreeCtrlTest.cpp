#include <gtest/gtest.h>

#include <QScrollBar>
#include <string>
#include <thread>

#include "Platform/Ui/TreeCtrl.h"
#include "Platform/Ui/tests/UiTestSupport.h"

namespace kv_uitreetest {

// A tree that a loader thread fills while the GUI thread lays it out.
class UiTreeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent_.CreatePopup(CRect(100, 100, 400, 400)));
        ASSERT_TRUE(tree_.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT,
                                 CRect(0, 0, 200, 300), &parent_, 1));
        parent_.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        tree_.DestroyWindow();
        parent_.DestroyWindow();
    }
    // Insertions made on a loader thread wait for the GUI thread.
    void InsertFromLoader(HTREEITEM parent, int count, const std::string& longest) {
        std::thread loader([&] {
            for (int i = 0; i < count; ++i)
                tree_.InsertItem(("camera " + std::to_string(i)).c_str(), parent);
            tree_.InsertItem(longest.c_str(), parent);
        });
        loader.join();
    }
    int HorizontalRange() const {
        SCROLLINFO info;
        tree_.GetScrollInfo(SB_HORZ, &info, SIF_RANGE);
        return info.nMax + 1;
    }

    uitest::RecordingWnd parent_;
    CTreeCtrl tree_;
};

// The scroll bars are laid out once after a burst of insertions. Rows that a loader queues
// after the burst but before that layout are counted and measured with the rest, whether the
// rows were built in between or not.
TEST_F(UiTreeCtrlTest, RowsQueuedByALoaderBeforeTheBarsAreLaidOutAreCountedOnceAndMeasured) {
    const std::string longest(120, 'w');
    struct Case {
        const char* name;
        bool rowsBuilt;
    };
    for (const Case& c : {Case{"rows built", true}, Case{"rows not built", false}}) {
        SCOPED_TRACE(c.name);
        tree_.DeleteAllItems();
        ASSERT_TRUE(uitest::WaitFor([&] { return HorizontalRange() <= 1; }));
        HTREEITEM group = tree_.InsertItem("group");
        tree_.InsertItem("first", group);
        tree_.Expand(group, TVE_EXPAND);
        if (c.rowsBuilt) {
            ASSERT_EQ(group, tree_.GetFirstVisibleItem());
        }
        InsertFromLoader(group, 100, longest);
        // Nothing here asks for an item before the tree has laid itself out.
        EXPECT_TRUE(uitest::WaitFor([&] { return HorizontalRange() > 600; })) << HorizontalRange();
        SCROLLINFO rows;
        tree_.GetScrollInfo(SB_VERT, &rows, SIF_RANGE);
        EXPECT_EQ(102, rows.nMax);
        EXPECT_EQ(103u, tree_.GetCount());
        CRect text;
        ASSERT_TRUE(tree_.GetItemRect(tree_.GetNextItem(0, TVGN_LASTVISIBLE), &text, TRUE));
        EXPECT_GE(HorizontalRange(), text.right);
    }
}

}  // namespace kv_uitreetest
