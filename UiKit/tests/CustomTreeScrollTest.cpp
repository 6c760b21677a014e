// The skinned tree's scroll bars, horizontal scrolling and label tooltip, on the offscreen
// platform.
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <string>

#include "Platform/Ui/GuiText.h"
#include "Testing/Support/Input.h"
#include "UiKit/tests/KitTestSupport.h"
#include "UiKit/tests/TreeTestSupport.h"

namespace kv_customtreescrolltest {

const char* const kLongName = "一号楼东侧停车场出入口高清球机（含补光灯与拾音器）";

class CustomTreeScroll : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        host_.Build(images_.Module(), kvtreetest::kTreeStyle, CRect(0, 0, 200, 150));
    }
    CCustomTreeCtrl& Tree() { return host_.tree; }
    HTREEITEM Add(HTREEITEM parent, const char* text) {
        return Tree().InsertItemEx(parent, text, 0, 1, -1, -1, TVI_LAST);
    }
    // Lets the tree place its bars after the insertions.
    void Settle() {
        QCoreApplication::processEvents();
        uitest::Grab(Tree());
    }
    // Qt's help request at a client point of the tree, with the cursor there.
    void AskTip(CPoint point) {
        const QPoint local(static_cast<int>(point.x), static_cast<int>(point.y));
        const QPoint global = Tree().GetQWidget()->mapToGlobal(local);
        cursor_ = POINT{global.x(), global.y()};
        QHelpEvent help(QEvent::ToolTip, local, global);
        QCoreApplication::sendEvent(Tree().GetQWidget(), &help);
    }

    kvtreetest::TreeImages images_;
    kvtreetest::TreeHost host_;
};

TEST_F(CustomTreeScroll, BarsShowOnlyWhenTheRowsDoNotFit) {
    const HTREEITEM root = Add(TVI_ROOT, "园区");
    for (int i = 0; i < 4; ++i) Add(root, "摄像机");
    Tree().Expand(root, TVE_EXPAND);
    Settle();
    // 5 rows of 24 in 150: everything fits.
    EXPECT_FALSE(Tree().VerticalBar()->isVisible());
    EXPECT_FALSE(Tree().HorizontalBar()->isVisible());
    for (int i = 0; i < 8; ++i) Add(root, "摄像机");
    Settle();
    ASSERT_TRUE(Tree().VerticalBar()->isVisible());
    EXPECT_FALSE(Tree().HorizontalBar()->isVisible());
    // The bar stands at the right edge, outside the client area.
    CRect client;
    Tree().GetClientRect(&client);
    EXPECT_EQ(client.right + Tree().VerticalBar()->width(), 200);
    EXPECT_EQ(Tree().VerticalBar()->geometry().left(), client.right);
}

TEST_F(CustomTreeScroll, TheVerticalBarsPageStepScrollsTheRows) {
    const HTREEITEM root = Add(TVI_ROOT, "园区");
    for (int i = 0; i < 20; ++i) Add(root, ("摄像机" + std::to_string(i)).c_str());
    Tree().Expand(root, TVE_EXPAND);
    Settle();
    QScrollBar* bar = Tree().VerticalBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 21 - 6);  // 150 / 24 = 6 whole rows shown
    // A click on the bar's track below the handle, as the operator pages down.
    const QPoint below(bar->width() / 2, bar->height() - 20);
    kvtest::Click(bar, below);
    EXPECT_EQ(Tree().GetScrollPos(SB_VERT), 6);
    EXPECT_EQ(Tree().GetItemText(Tree().GetFirstVisibleItem()), "摄像机5");
    // The wheel moves the bar with the rows.
    Tree().SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0));
    EXPECT_EQ(bar->value(), 5);
}

TEST_F(CustomTreeScroll, ALongLabelScrollsHorizontally) {
    const HTREEITEM root = Add(TVI_ROOT, "园区");
    const HTREEITEM camera = Add(root, kLongName);
    Tree().Expand(root, TVE_EXPAND);
    Settle();
    QScrollBar* bar = Tree().HorizontalBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_FALSE(Tree().VerticalBar()->isVisible());
    CRect before;
    ASSERT_TRUE(Tree().GetItemRect(camera, &before, TRUE));
    CRect client;
    Tree().GetClientRect(&client);
    EXPECT_EQ(client.bottom + bar->height(), 150);
    EXPECT_EQ(bar->maximum(), before.right - client.right);
    // Dragged to its end, the label's right end comes into view.
    bar->setSliderPosition(bar->maximum());
    EXPECT_EQ(Tree().GetScrollPos(SB_HORZ), bar->maximum());
    CRect after;
    ASSERT_TRUE(Tree().GetItemRect(camera, &after, TRUE));
    EXPECT_EQ(after.left, before.left - bar->maximum());
    EXPECT_EQ(after.right, client.right);
    // Hit tests follow the scrolled picture.
    UINT where = 0;
    EXPECT_EQ(Tree().HitTest(CPoint(client.right - 5, after.top + 5), &where), camera);
    EXPECT_TRUE(where & TVHT_ONITEMLABEL);
    // Line steps from the bar's arrows.
    Tree().SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0));
    EXPECT_EQ(bar->value(), bar->maximum() - 10);
}

TEST_F(CustomTreeScroll, ACutLabelShowsWholeAsATooltipButNotFromTheLines) {
    const HTREEITEM root = Add(TVI_ROOT, "园区");
    const HTREEITEM camera = Add(root, kLongName);
    const HTREEITEM shortOne = Add(root, "门口");
    Tree().Expand(root, TVE_EXPAND);
    Settle();
    CRect label;
    ASSERT_TRUE(Tree().GetItemRect(camera, &label, TRUE));
    AskTip(CPoint(label.left + 20, label.top + 5));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), kvui::ToQString(kLongName));
    QToolTip::hideText();
    ASSERT_TRUE(uitest::WaitFor([] { return !QToolTip::isVisible(); }));
    // On the tree lines left of the check box the tree's filter empties the request.
    AskTip(CPoint(3, label.top + 5));
    EXPECT_FALSE(QToolTip::isVisible());
    // A label shown whole needs no tooltip.
    CRect whole;
    ASSERT_TRUE(Tree().GetItemRect(shortOne, &whole, TRUE));
    AskTip(CPoint(whole.left + 3, whole.top + 5));
    EXPECT_FALSE(QToolTip::isVisible());
}

}  // namespace kv_customtreescrolltest
