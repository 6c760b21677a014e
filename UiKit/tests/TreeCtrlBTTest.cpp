// The bitmap trees: group and child rows, the expand area, and the page list's row bitmaps
// and its notice to the owner window.
#include <gtest/gtest.h>

#include "Platform/Ui/Bitmap.h"
#include "Testing/Support/Input.h"
#include "UiKit/Tree/RemoteDeviceTree.h"
#include "UiKit/tests/KitTestSupport.h"
#include "UiKit/tests/TreeTestSupport.h"

namespace kv_treectrlbttest {

// A page list as a child of a recording popup, which is also the window that gets the page
// notices. Tests act on the tree with mouse events and then read back the row bitmaps, painted
// pixels or recorded notices.
class BitmapTree : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        owner_.CreatePopup(CRect(100, 100, 320, 320));
        tree_.Create(WS_CHILD | WS_VISIBLE | TVS_LINESATROOT, CRect(0, 0, 200, 200), &owner_,
                     10000);
        tree_.SetBitmapModule(skin_);
        tree_.SetOwnerWindow(owner_.GetSafeHwnd());
        tree_.SetImageList();
        owner_.ShowWindow(SW_SHOW);
    }
    // A page row: the skin's expand glyph stands in for the page's own bitmap.
    HTREEITEM AddPage(const char* text, DWORD_PTR data) {
        // The row needs a bitmap that the skin can load: without one it gets no record, and the
        // SetItemBitmap call below would change nothing. The item data is the number that later
        // arrives as the notice's wParam.
        const HTREEITEM item = tree_.AddItemBitmap(text, CTreeCtrlBT::kExpandBitmap);
        tree_.SetItemData(item, data);
        tree_.SetItemBitmap(item, CRemoteDeviceTree::kRowNormal);
        return item;
    }
    // A point for mouse events: halfway down the row, at a fixed x of 60. The row has to be
    // visible for its rectangle to be valid.
    CPoint Mid(HTREEITEM item) {
        CRect r;
        EXPECT_TRUE(tree_.GetItemRect(item, &r, TRUE));
        return CPoint(60, (r.top + r.bottom) / 2);
    }
    // Which of the skin's row bitmaps a row shows now.
    UINT RowBitmapOf(HTREEITEM item) {
        // Answers 0 when the row has no record or no row bitmap, and 1 when its bitmap matches
        // none of the three. The match compares pixels with bitmaps loaded afresh from the skin,
        // so the three must look different for the answer to tell them apart.
        const CTreeCtrlBT::Record* record = tree_.GetRecord(item);
        if (record == nullptr || !record->rowBitmap.IsCreated()) return 0;
        for (UINT id : {CRemoteDeviceTree::kRowNormal, CRemoteDeviceTree::kRowSelected,
                        CRemoteDeviceTree::kRowHot}) {
            CBitmap b;
            b.LoadBitmap(skin_, id);
            if (b.Image().GetQImage() == record->rowBitmap.Image().GetQImage()) return id;
        }
        return 1;
    }
    std::vector<WPARAM> Posted() {
        // The notices wait in the event queue, so they have to be delivered before the owner's
        // record is read.
        QCoreApplication::processEvents();
        std::vector<WPARAM> data;
        for (const auto& r : owner_.Of(CRemoteDeviceTree::kWmPageChosen)) data.push_back(r.wParam);
        return data;
    }

    uitest::RecordingWnd owner_;
    CRemoteDeviceTree tree_;
};

TEST_F(BitmapTree, PressSwapsRowBitmapsAndTellsTheOwnerEveryTime) {
    const HTREEITEM first = AddPage("基本参数", 1);
    const HTREEITEM second = AddPage("通道参数", 2);
    // Selects by code and sets the matching bitmap by hand. This sends no notice: the list at the
    // end holds just those of the two presses.
    tree_.SetSelectedItem(first);
    tree_.SetItemBitmap(first, CRemoteDeviceTree::kRowSelected);
    uitest::Grab(tree_);
    const CPoint p = Mid(second);
    kvtest::Mouse(tree_, QEvent::MouseButtonPress, QPoint(p.x, p.y), Qt::LeftButton);
    // One press does both swaps: the old page goes back to the normal bitmap and the new one gets
    // the selected bitmap.
    EXPECT_EQ(RowBitmapOf(first), CRemoteDeviceTree::kRowNormal);
    EXPECT_EQ(RowBitmapOf(second), CRemoteDeviceTree::kRowSelected);
    EXPECT_EQ(tree_.GetSelectedPage(), second);
    kvtest::Mouse(tree_, QEvent::MouseButtonRelease, QPoint(p.x, p.y), Qt::LeftButton);
    // The row is already the chosen page, yet a second press tells the owner again. The release in
    // between adds nothing, hence two entries with the data 2.
    kvtest::Mouse(tree_, QEvent::MouseButtonPress, QPoint(p.x, p.y), Qt::LeftButton);
    EXPECT_EQ(Posted(), (std::vector<WPARAM>{2, 2}));
}

TEST_F(BitmapTree, HotRowShowsItsBitmapUntilTheCursorLeaves) {
    const HTREEITEM first = AddPage("基本参数", 1);
    const HTREEITEM second = AddPage("通道参数", 2);
    const HTREEITEM third = AddPage("报警参数", 3);
    tree_.SetSelectedItem(first);
    tree_.SetItemBitmap(first, CRemoteDeviceTree::kRowSelected);
    uitest::Grab(tree_);
    kvtest::Mouse(tree_, QEvent::MouseMove, QPoint(Mid(second).x, Mid(second).y));
    EXPECT_EQ(RowBitmapOf(second), CRemoteDeviceTree::kRowHot);
    // Moving straight to another row must also restore the one left behind, or two rows would look
    // hot at once.
    kvtest::Mouse(tree_, QEvent::MouseMove, QPoint(Mid(third).x, Mid(third).y));
    EXPECT_EQ(RowBitmapOf(second), CRemoteDeviceTree::kRowNormal);
    EXPECT_EQ(RowBitmapOf(third), CRemoteDeviceTree::kRowHot);
    // Over the selected row its own bitmap stays.
    kvtest::Mouse(tree_, QEvent::MouseMove, QPoint(Mid(first).x, Mid(first).y));
    EXPECT_EQ(RowBitmapOf(first), CRemoteDeviceTree::kRowSelected);
    EXPECT_EQ(RowBitmapOf(third), CRemoteDeviceTree::kRowNormal);
    kvtest::Mouse(tree_, QEvent::MouseMove, QPoint(Mid(second).x, Mid(second).y));
    // No other row takes over the hover here, so the leave event itself has to put the normal
    // bitmap back.
    Leave(tree_);
    EXPECT_EQ(RowBitmapOf(second), CRemoteDeviceTree::kRowNormal);
    // Hovering changes pictures but never chooses a page.
    EXPECT_TRUE(Posted().empty());
}

TEST_F(BitmapTree, GroupRowsGetTheBandAndGlyphAndSelectedChildrenTheFill) {
    // Rows made with InsertItem are plain tree rows, not page rows. The root has to be expanded,
    // since its child is painted and measured further down.
    const HTREEITEM root = tree_.InsertItem("分组");
    const HTREEITEM child = tree_.InsertItem("子项", root);
    const HTREEITEM lone = tree_.InsertItem("单独");
    tree_.Expand(root, TVE_EXPAND);
    tree_.SelectItem(child);
    QImage shot = uitest::Grab(tree_);
    CRect r;
    tree_.GetItemRect(lone, &r, TRUE);
    // A root without children is a group row: the gradient band ...
    EXPECT_EQ(uitest::PixelAt(shot, 150, static_cast<int>(r.top + 3)), RGB(200, 200, 200));
    // ... and the collapsed glyph at its right end.
    const CRect glyph = tree_.GetExpandArea(lone);
    // With an empty area the loop below would look at no pixel, so the test stops here.
    ASSERT_GT(glyph.Width(), 0);
    bool glyphDrawn = false;
    // One pixel that differs from the band's colour is enough to count as a drawn glyph.
    for (long x = glyph.left; x < glyph.right; ++x) {
        for (long y = glyph.top; y < glyph.bottom + 1; ++y)
            glyphDrawn |= uitest::PixelAt(shot, static_cast<int>(x), static_cast<int>(y)) !=
                          RGB(200, 200, 200);
    }
    EXPECT_TRUE(glyphDrawn);
    // A selected child is filled with one flat colour; the sample point is again x = 150, 3 pixels
    // below the row's top.
    tree_.GetItemRect(child, &r, TRUE);
    EXPECT_EQ(uitest::PixelAt(shot, 150, static_cast<int>(r.top + 3)),
              CTreeCtrlBT::kChildSelectedColour);
    // A selected group row shows its band, not the fill.
    tree_.SelectItem(root);
    shot = uitest::Grab(tree_);
    tree_.GetItemRect(root, &r, TRUE);
    EXPECT_EQ(uitest::PixelAt(shot, 150, static_cast<int>(r.top + 3)), RGB(200, 200, 200));
}

TEST_F(BitmapTree, PressOnTheExpandAreaTogglesAndSelects) {
    const HTREEITEM root = tree_.InsertItem("分组");
    tree_.InsertItem("子项", root);
    uitest::Grab(tree_);
    const CRect area = tree_.GetExpandArea(root);
    ASSERT_GT(area.Width(), 0);
    // One pixel inside the area's top left corner. The same press opens the group and selects it.
    kvtest::Mouse(tree_, QEvent::MouseButtonPress,
                  QPoint(static_cast<int>(area.left + 1), static_cast<int>(area.top + 1)),
                  Qt::LeftButton);
    EXPECT_TRUE(tree_.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(tree_.GetSelectedItem(), root);
    // The same height but x = 20, outside the expand area: were this press to toggle too, the
    // group would be closed again.
    kvtest::Mouse(tree_, QEvent::MouseButtonPress, QPoint(20, static_cast<int>(area.top + 1)),
                  Qt::LeftButton);
    EXPECT_TRUE(tree_.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(BitmapTree, ItemWithoutItemBitmapHasNoRecord) {
    // No bitmap is found under this number. The row is still added and has a valid handle, but
    // gets no record, and setting a row bitmap later does not create one.
    const HTREEITEM item = tree_.AddItemBitmap("无图", 4242);
    EXPECT_NE(item, 0);
    EXPECT_EQ(tree_.GetRecord(item), nullptr);
    tree_.SetItemBitmap(item, CRemoteDeviceTree::kRowNormal);
    EXPECT_EQ(tree_.GetRecord(item), nullptr);
}

}  // namespace kv_treectrlbttest

namespace kv_treectrlbttest {

// Pixels of a row in the hover grey.
int HoverGreyPixels(const QImage& shot, const CRect& row) {
    int grey = 0;
    for (int y = row.top; y < row.bottom; ++y)
        for (int x = row.left; x < row.right; ++x)
            if ((shot.pixel(x, y) & 0xffffff) == (CTreeCtrlBT::kHoverTextColour & 0xffffff)) ++grey;
    return grey;
}

TEST_F(BitmapTree, TheChosenRowKeepsItsTextColourUnderTheMouseAndAfterItLeaves) {
    AddPage("基本参数", 1);
    const HTREEITEM second = AddPage("通道参数", 2);
    uitest::Grab(tree_);
    const CPoint p = Mid(second);
    // Hovers first and then clicks, so the row is hot at the moment it becomes the chosen one and
    // the two states compete for its text colour.
    kvtest::Mouse(tree_, QEvent::MouseMove, QPoint(p.x, p.y));
    kvtest::Mouse(tree_, QEvent::MouseButtonPress, QPoint(p.x, p.y), Qt::LeftButton);
    kvtest::Mouse(tree_, QEvent::MouseButtonRelease, QPoint(p.x, p.y), Qt::LeftButton);
    CRect row;
    // FALSE asks for the whole row and not just its text, so no hover-coloured pixel in the row
    // can be missed.
    ASSERT_TRUE(tree_.GetItemRect(second, &row, FALSE));
    EXPECT_EQ(HoverGreyPixels(uitest::Grab(tree_), row), 0) << "under the mouse";
    Leave(tree_);
    // The leave has to clear the hover item as well; the second picture then shows that repainting
    // without it does not turn the text grey either.
    EXPECT_EQ(tree_.GetHoverItem(), HTREEITEM{0});
    EXPECT_EQ(HoverGreyPixels(uitest::Grab(tree_), row), 0) << "after the mouse left";
}

}  // namespace kv_treectrlbttest
