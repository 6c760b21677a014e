// The parts the device panels with a search box share, on real controls: the layout below the
// box, the switch between the tree and the result list, and refilling the rows.
#include <gtest/gtest.h>

#include "Platform/Ui/ListCtrl.h"
#include "Platform/Ui/TreeCtrl.h"
#include "UiKit/tests/KitTestSupport.h"
#include "plugins/Common/SearchPanelParts.h"

namespace search_panel_parts_test {

class SearchPanelPartsTest : public kittest::KitTest {
protected:
    void SetUp() override {
        kittest::KitTest::SetUp();
        // The client area is 200 by 300, the same size the layout test passes.
        host_.CreatePopup(CRect(50, 50, 250, 350));
        search_.CreateChild(&host_, CRect(0, 0, 10, 10), 3001);
        tree_.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host_, 3000);
        // Unlike the tree, the list starts without WS_VISIBLE, so the panel opens on the tree.
        list_.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 10, 10), &host_, 3003);
        list_.InsertColumn(0, "", LVCFMT_LEFT, 10, 0);
        root_ = tree_.InsertItem("root");
        child_ = tree_.InsertItem("child", root_);
        // IsWindowVisible also asks the parents, so with a hidden host both controls would count
        // as hidden.
        host_.ShowWindow(SW_SHOW);
    }
    static CRect Rect(const CWnd& wnd) {
        CRect r;
        wnd.GetWindowRect(&r);
        return r;
    }
    uitest::RecordingWnd host_, search_;
    CTreeCtrl tree_;
    CListCtrl list_;
    HTREEITEM root_ = 0, child_ = 0;
};

TEST_F(SearchPanelPartsTest, TheBoxTopsTheTreeAndTheListWhichShareTheRest) {
    LayOutSearchPanel(CRect(0, 0, 200, 300), search_, tree_, list_);
    // The box is 6 narrower than the 200 of the panel. The tree and the list get 300 - 28 = 272 of
    // the height, and the column is 10 narrower than the list: 200 - 10 = 190.
    EXPECT_EQ(Rect(search_).Width(), 194);
    EXPECT_EQ(Rect(search_).Height(), 22);
    EXPECT_EQ(Rect(tree_), Rect(list_));
    EXPECT_EQ(Rect(tree_).Width(), 200);
    EXPECT_EQ(Rect(tree_).Height(), 272);
    EXPECT_EQ(list_.GetColumnWidth(0), 190);
}

TEST_F(SearchPanelPartsTest, AKeywordShowsTheListAndNoneGoesBackToTheTreeAtItsRoot) {
    // Starting from the child makes the return to the root a visible change; while the list shows,
    // the selection must stay.
    tree_.SelectItem(child_);
    ShowSearchResults(true, tree_, list_);
    EXPECT_TRUE(list_.IsWindowVisible());
    EXPECT_FALSE(tree_.IsWindowVisible());
    EXPECT_EQ(tree_.GetSelectedItem(), child_);
    ShowSearchResults(false, tree_, list_);
    EXPECT_FALSE(list_.IsWindowVisible());
    EXPECT_TRUE(tree_.IsWindowVisible());
    EXPECT_EQ(tree_.GetSelectedItem(), root_);
}

TEST_F(SearchPanelPartsTest, NewRowsReplaceTheOldAndKeepTheirCameras) {
    // The old row and the old id show that both are replaced and not added to.
    std::vector<std::string> ids{"stale"};
    list_.InsertItem(0, "stale");
    FillResultRows(list_, {{"c2", "Gate"}, {"c7", "大门"}}, ids);
    ASSERT_EQ(list_.GetItemCount(), 2);
    EXPECT_EQ(list_.GetItemText(0, 0), "Gate");
    EXPECT_EQ(list_.GetItemText(1, 0), "大门");
    // Id and row share an index: row 1 shows 大门 and ids[1] is c7.
    EXPECT_EQ(ids, (std::vector<std::string>{"c2", "c7"}));
    FillResultRows(list_, {}, ids);
    EXPECT_EQ(list_.GetItemCount(), 0);
    EXPECT_TRUE(ids.empty());
}

}  // namespace search_panel_parts_test
