// The skinned tree's geometry, hit tests and paint, checked at positions computed from the
// rules of its layout.
#include <gtest/gtest.h>

#include "Testing/Support/Input.h"
#include "UiKit/tests/KitTestSupport.h"
#include "UiKit/tests/TreeTestSupport.h"

namespace kv_customtreepainttest {

using namespace kvtreetest;

// Builds a five-row tree in fixed colours and checks the rectangles, hit tests and grabbed pixels
// against positions computed here from the gap, the indent and the image sizes. SetUp inserts and
// expands the items, paints once and then reads gap_, on which L and T depend. Row tops come from
// the tree itself, through Text. A test that changes state must call Paint again, since a grabbed
// image does not follow the tree.
constexpr COLORREF kBack = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kHot = RGB(220, 0, 0);
constexpr COLORREF kSelect = RGB(100, 200, 100);
constexpr COLORREF kLine = RGB(0, 0, 255);

class TreePaint : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        host_.Build(images_.Module());
        CCustomTreeCtrl& t = host_.tree;
        t.SetBkColor(kBack);
        t.SetTextColors(kText, kHot);
        t.SetSelectColors(kSelect, RGB(1, 2, 3));
        t.SetLineColor(kLine);
        a_ = Add(TVI_ROOT, "A");
        a1_ = Add(a_, "A1");
        a1a_ = Add(a1_, "A1a");
        a2_ = Add(a_, "A2");
        b_ = Add(TVI_ROOT, "一二三四");
        // Both branches are opened so that all five items have a row; Text expects a rectangle for
        // every item it is asked about.
        t.ExpandItem(a_);
        t.ExpandItem(a1_);
        Paint();
        gap_ = t.GetGap();
    }
    HTREEITEM Add(HTREEITEM parent, const char* text) {
        return host_.tree.InsertItemEx(parent, text, 0, 1, -1, -1, TVI_LAST);
    }
    QImage Paint() { return uitest::Grab(host_.tree); }
    CRect Text(HTREEITEM item) {
        CRect r;
        EXPECT_TRUE(host_.tree.GetItemRect(item, &r, TRUE));
        return r;
    }
    // Counts the ancestors: 0 for A, 1 for A1, 2 for A1a.
    int Depth(HTREEITEM item) {
        int d = 0;
        for (HTREEITEM p = host_.tree.GetParentItem(item); p != 0; p = host_.tree.GetParentItem(p))
            ++d;
        return d;
    }
    // The layout's quantities for an item, from the rules rather than from the control.
    long L(HTREEITEM item) { return gap_ + Depth(item) * kIndent + kIndent; }
    // From the left: check box, gap, icon, gap, then the text.
    long T(HTREEITEM item) { return L(item) + kCheckSize + gap_ + kIconSize + gap_; }
    // Distance from an item's check box back to the axis of its button and lines. For a child, L -
    // O works out as the parent's L plus kCheckSize / 2, so the line hangs from the middle of the
    // parent's box.
    static constexpr long O = kIndent - kCheckSize / 2;
    long Mid(HTREEITEM item) { return (Text(item).top + Text(item).bottom) / 2; }

    TreeImages images_;
    TreeHost host_;
    HTREEITEM a_ = 0, a1_ = 0, a1a_ = 0, a2_ = 0, b_ = 0;
    int gap_ = 0;
};

TEST_F(TreePaint, GeometryFollowsTheLayoutRules) {
    EXPECT_GT(gap_, 0);
    EXPECT_EQ(host_.tree.GetItemIndent(), O);
    for (HTREEITEM item : {a_, a1_, a1a_, a2_, b_}) {
        CRect r = Text(item);
        // Moves r.left to where the text starts. AdjustForImages then takes the same rectangle
        // back over icon, box and both gaps to L, so the two calls must run in this order.
        host_.tree.GetItemTextLeft(&r);
        EXPECT_EQ(r.left, T(item));
        host_.tree.AdjustForImages(&r);
        EXPECT_EQ(r.left, L(item));
    }
}

TEST_F(TreePaint, CheckBoxHitTestCoversExactlyTheBox) {
    for (HTREEITEM item : {a_, a1a_, b_}) {
        // The box is centred in the height of the row.
        const long top = Text(item).top + (kItemHeight - kCheckSize) / 2;
        struct Probe {
            long x, y;
            bool inside;
        };
        // First pixels belong to the box, and the ones at plus kCheckSize do not: both axes are
        // half-open ranges.
        const Probe probes[] = {
            {L(item), top, true},      {L(item) + kCheckSize - 1, top + kCheckSize - 1, true},
            {L(item) - 1, top, false}, {L(item) + kCheckSize, top, false},
            {L(item), top - 1, false}, {L(item), top + kCheckSize, false}};
        for (const Probe& p : probes) {
            HTREEITEM hit = 0;
            EXPECT_EQ(
                host_.tree.HitTestCheckBox(static_cast<int>(p.x), static_cast<int>(p.y), &hit) != 0,
                p.inside)
                << p.x << "," << p.y;
            EXPECT_EQ(hit, p.inside ? item : 0);
        }
    }
}

TEST_F(TreePaint, ButtonHitTestCoversTheButtonCellOfItemsWithChildren) {
    const long y = Mid(a1_);
    // Left edge of the button, which is centred on the axis L - O.
    const long left = L(a1_) - O - (kButtonSize - 1) / 2;
    HTREEITEM hit = 0;
    EXPECT_TRUE(host_.tree.HitTestButton(static_cast<int>(left), static_cast<int>(y), &hit));
    EXPECT_EQ(hit, a1_);
    // The sensitive cell runs on to the pixel just before the check box, not merely to the
    // button's edge.
    EXPECT_TRUE(host_.tree.HitTestButton(static_cast<int>(L(a1_) - 1), static_cast<int>(y), &hit));
    EXPECT_FALSE(host_.tree.HitTestButton(static_cast<int>(left - 1), static_cast<int>(y), &hit));
    EXPECT_FALSE(host_.tree.HitTestButton(static_cast<int>(L(a1_)), static_cast<int>(y), &hit));
    // hit held A1 after the successful calls, so 0 here shows that a miss clears it.
    EXPECT_EQ(hit, 0);
    // A leaf has no button.
    EXPECT_FALSE(
        host_.tree.HitTestButton(static_cast<int>(L(a2_) - 2), static_cast<int>(Mid(a2_)), &hit));
}

TEST_F(TreePaint, IconsChecksAndButtonsStandWhereTheLayoutPutsThem) {
    // The check also spreads up to A1, which is why its box is expected to be checked below.
    host_.tree.ToggleCheck(a1a_, TRUE);
    const QImage shot = Paint();
    // Reads a pixel 2 in from the corner of the box, where the test image has its plain colour.
    auto boxPixel = [&](HTREEITEM item) {
        const long top = Text(item).top + (kItemHeight - kCheckSize) / 2;
        return uitest::PixelAt(shot, static_cast<int>(L(item) + 2), static_cast<int>(top + 2));
    };
    EXPECT_EQ(boxPixel(a1a_), kCheckColours[2]);
    EXPECT_EQ(boxPixel(a1_), kCheckColours[2]);  // its only child is checked
    EXPECT_EQ(boxPixel(b_), kCheckColours[1]);
    // The folder icon's body (image 0) right of the box.
    const long iconLeft = T(b_) - kIconSize - gap_;
    EXPECT_EQ(uitest::PixelAt(shot, static_cast<int>(iconLeft + 8), static_cast<int>(Mid(b_))),
              kIconColours[0]);
    // Expanded button on A1, none on the leaf A2.
    const long buttonLeft = L(a1_) - O - (kButtonSize - 1) / 2;
    const long buttonTop = Text(a1_).top + (kItemHeight - kButtonSize) / 2;
    EXPECT_EQ(
        uitest::PixelAt(shot, static_cast<int>(buttonLeft + 1), static_cast<int>(buttonTop + 1)),
        kButtonColours[1]);
    // Collapsing A1 hides the row beneath it but leaves its own row in place, so the same button
    // position can be read again.
    host_.tree.CollapseItem(a1_);
    const QImage collapsed = Paint();
    EXPECT_EQ(uitest::PixelAt(collapsed, static_cast<int>(buttonLeft + 1),
                              static_cast<int>(buttonTop + 1)),
              kButtonColours[0]);
}

TEST_F(TreePaint, CheckBoxUnderTheCursorShowsItsHoverImage) {
    const long top = Text(b_).top + (kItemHeight - kCheckSize) / 2;
    kvtest::Mouse(host_.tree, QEvent::MouseMove,
                  QPoint(static_cast<int>(L(b_) + 4), static_cast<int>(top + 4)));
    // The move alone sets the hover item; the picture changes with the next paint.
    EXPECT_EQ(host_.tree.GetCheckHoverItem(), b_);
    const QImage shot = Paint();
    EXPECT_EQ(uitest::PixelAt(shot, static_cast<int>(L(b_) + 2), static_cast<int>(top + 2)),
              kCheckColours[3]);
}

TEST_F(TreePaint, SelectedRowIsFilledAcrossTheClient) {
    host_.tree.SelectItem(a2_);
    const QImage shot = Paint();
    CRect client;
    host_.tree.GetClientRect(&client);
    EXPECT_EQ(uitest::PixelAt(shot, static_cast<int>(client.right - 2), static_cast<int>(Mid(a2_))),
              kSelect);
    // The fill starts left of the gap and at the very top of the row, not at the text.
    EXPECT_EQ(uitest::PixelAt(shot, 1, static_cast<int>(Text(a2_).top)), kSelect);
    // B is the next row down, so this shows that the fill stops at the end of its own row.
    EXPECT_EQ(uitest::PixelAt(shot, static_cast<int>(client.right - 2), static_cast<int>(Mid(b_))),
              kBack);
}

int RedPixels(const QImage& shot, const CRect& r) {
    int n = 0;
    for (long y = r.top; y < r.bottom; ++y) {
        // Looks 40 pixels past the rectangle's right edge as well; callers set r.left to the text
        // start to leave out box and icon.
        for (long x = r.left; x < r.right + 40; ++x) {
            const QRgb p = shot.pixel(static_cast<int>(x), static_cast<int>(y));
            // kHot (220, 0, 0) passes. Black text smoothed on white gives greys with equal
            // channels, which cannot pass. A half-covered hot pixel is about (237, 127, 127) and
            // is not counted either, so only solid strokes are.
            if (qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90) ++n;
        }
    }
    return n;
}

TEST_F(TreePaint, HotItemTextTakesTheHotColourAndMovesWithTheCursor) {
    CRect textB = Text(b_);
    // The scan has to begin at the drawn text, whose start the layout rules give, not at the left
    // of the item's rectangle.
    textB.left = T(b_);
    CRect textA2 = Text(a2_);
    textA2.left = T(a2_);
    kvtest::Mouse(host_.tree, QEvent::MouseMove,
                  QPoint(static_cast<int>(T(b_) + 5), static_cast<int>(Mid(b_))));
    EXPECT_EQ(host_.tree.GetHotItem(), b_);
    QImage shot = Paint();
    EXPECT_GT(RedPixels(shot, textB), 0);
    EXPECT_EQ(RedPixels(shot, textA2), 0);
    kvtest::Mouse(host_.tree, QEvent::MouseMove,
                  QPoint(static_cast<int>(T(a2_) + 5), static_cast<int>(Mid(a2_))));
    shot = Paint();
    // The earlier hot item must lose its colour when the cursor moves on, without a leave event in
    // between.
    EXPECT_EQ(RedPixels(shot, textB), 0);
    EXPECT_GT(RedPixels(shot, textA2), 0);
}

TEST_F(TreePaint, LinesJoinParentsChildrenAndSiblings) {
    const QImage shot = Paint();
    auto isLine = [&](long x, long y) {
        return uitest::PixelAt(shot, static_cast<int>(x), static_cast<int>(y)) == kLine;
    };
    // A2, the last child of A and a leaf: a horizontal stub and the upper half of its line.
    const long x2 = L(a2_) - O;
    const long cy2 = Mid(a2_);
    int horizontal = 0;
    for (long x = x2; x < L(a2_); ++x) horizontal += isLine(x, cy2);
    // Half the pixels, less one, are enough, so a dotted line passes as well as a solid one.
    EXPECT_GE(horizontal, (L(a2_) - x2) / 2 - 1);
    int upper = 0, lower = 0;
    for (long y = Text(a2_).top; y < cy2; ++y) upper += isLine(x2, y);
    // No sibling follows A2, so nothing may be drawn below its middle.
    for (long y = cy2 + 1; y < Text(a2_).bottom; ++y) lower += isLine(x2, y);
    EXPECT_GT(upper, 0);
    EXPECT_EQ(lower, 0);
    // A1a's row carries A's line to its next child A2.
    const long xA1 = L(a1_) - O;
    int across = 0;
    for (long y = Text(a1a_).top; y < Text(a1a_).bottom; ++y) across += isLine(xA1, y);
    // A1 and A2 have the same depth and thus share this column. The line must cross the full row:
    // 24 pixels of height ask for at least 11 line pixels.
    EXPECT_GE(across, kItemHeight / 2 - 1);
}

TEST_F(TreePaint, LabelTooltipShowsOnlyOverTheItemsContent) {
    struct Probe {
        long x;
        BOOL suppressed;
    };
    CRect client;
    host_.tree.GetClientRect(&client);
    const long y = Mid(a1_);
    // Both ends of the allowed range belong to it: L and client.right - gap_ still show the tip,
    // one pixel further out does not.
    for (const Probe& p : {Probe{L(a1_), FALSE}, Probe{client.right - gap_, FALSE},
                           Probe{L(a1_) - 1, TRUE}, Probe{client.right - gap_ + 1, TRUE}}) {
        CPoint screen(p.x, y);
        host_.tree.ClientToScreen(&screen);
        cursor_ = screen;
        NMTTDISPINFOA info;
        info.hdr.code = TTN_NEEDTEXTA;
        // Starts with the pointer on a non-empty buffer, so the checks can tell a request that was
        // emptied from one left alone.
        info.lpszText = info.szText;
        info.szText[0] = 'x';
        // A value other than 0, to show that the handler sets the result in both outcomes.
        LRESULT result = 7;
        EXPECT_EQ(host_.tree.OnToolTipNeedText(0, &info.hdr, &result), p.suppressed) << p.x;
        EXPECT_EQ(result, 0);
        EXPECT_EQ(info.lpszText == nullptr, p.suppressed != FALSE) << p.x;
        EXPECT_EQ(info.szText[0] == 0, p.suppressed != FALSE) << p.x;
    }
}

TEST(TreeGeometryWithoutImages, TextStartsAfterTheGapAndTheRootIndent) {
    TreeHost host;
    host.CreatePopup(CRect(0, 0, 200, 200));
    host.tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES,
                     CRect(0, 0, 200, 200), &host, kTreeId);
    // This host is put together by hand without Build, so the indent has to be set here.
    host.tree.SendMessage(TVM_SETINDENT, kIndent);
    const HTREEITEM root = host.tree.InsertItemEx(TVI_ROOT, "r", 0, 0, -1, -1, TVI_LAST);
    const HTREEITEM child = host.tree.InsertItemEx(root, "c", 0, 0, -1, -1, TVI_LAST);
    host.tree.ExpandItem(root);
    host.ShowWindow(SW_SHOW);
    uitest::Grab(host.tree);
    const int g = host.tree.GetGap();
    for (HTREEITEM item : {root, child}) {
        CRect r;
        host.tree.GetItemRect(item, &r, TRUE);
        host.tree.GetItemTextLeft(&r);
        // Without images, box and icon take no room: the text starts at the gap plus one indent
        // for the root and two for the child.
        EXPECT_EQ(r.left, g + (item == child ? kIndent : 0) + kIndent);
        HTREEITEM hit = 0;
        // The check box style is set, but with no box image there is nothing to hit, even where a
        // box would begin.
        EXPECT_FALSE(
            host.tree.HitTestCheckBox(static_cast<int>(r.left), static_cast<int>(r.top + 5), &hit));
    }
    // With no box to line up with, the axis falls to half the indent instead of O.
    EXPECT_EQ(host.tree.GetItemIndent(), kIndent / 2);
}

}  // namespace kv_customtreepainttest
