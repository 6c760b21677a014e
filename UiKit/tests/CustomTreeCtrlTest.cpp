// The skinned tree's items from loader threads, its check rules, input, notifications and
// drag, on the offscreen platform.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "Platform/Ui/ImageList.h"
#include "Platform/Ui/UiClock.h"
#include "UiKit/tests/KitTestSupport.h"
#include "UiKit/tests/TreeTestSupport.h"

namespace kv_customtreectrltest {

using kvtreetest::TreeHost;

// Puts a CCustomTreeCtrl inside a TreeHost and drives it with inserts from threads, sent keys and
// synthetic mouse events, then checks item state, check marks and what the parent heard. Time
// comes from tick_, which the drag tests advance by hand, so nothing waits for a real clock. Mouse
// positions are worked out from an item's label rectangle, or from the gap and indent, after a
// paint. The host gathers notices until ForgetNotices, so a test clears them just before the input
// it examines.
class CustomTree : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        kvui::test::SetTickProvider([this] { return tick_; });
        host_.Build(images_.Module());
    }
    void TearDown() override {
        // The provider captures this, so it is removed before the fixture goes away; a later call
        // would read tick_ in a dead object.
        kvui::test::SetTickProvider(nullptr);
        KitTest::TearDown();
    }
    CCustomTreeCtrl& Tree() { return host_.tree; }
    HTREEITEM Add(HTREEITEM parent, const char* text) {
        return Tree().InsertItemEx(parent, text, 0, 1, -1, -1, TVI_LAST);
    }
    // The centre of an item's label, in client coordinates of the tree.
    CPoint Label(HTREEITEM item) {
        CRect text;
        EXPECT_TRUE(Tree().GetItemRect(item, &text, TRUE));
        // The point lies 3 pixels inside the label's right end and halfway down it. Drag tests
        // take 20 off x so that they can move right and still be on the label.
        return CPoint(text.right - 3, (text.top + text.bottom) / 2);
    }
    void Paint() { uitest::Grab(Tree()); }

    kvtreetest::TreeImages images_;
    TreeHost host_;
    // The provider reads this at each call, so adding to it takes effect at once for the tree.
    DWORD tick_ = 1000;
};

// ---- loaders ----

TEST_F(CustomTree, ItemsFromFourLoadersAppearInTheirOrderAndStopQuickly) {
    constexpr int kLoaders = 4;
    HTREEITEM roots[kLoaders];
    // The roots are inserted before any loader starts, so the threads only read this array.
    for (int i = 0; i < kLoaders; ++i) roots[i] = Add(TVI_ROOT, "root");
    std::atomic<bool> stop{false};
    // Each loader raises its own counter after InsertItemEx has returned. Once the threads are
    // joined, a counter therefore equals the number of that loader's finished insertions.
    std::atomic<int> inserted[kLoaders] = {};
    std::vector<std::thread> loaders;
    for (int i = 0; i < kLoaders; ++i) {
        loaders.emplace_back([&, i] {
            // The upper bound ends the loop even if stop is never set.
            for (int n = 0; n < 1000000 && !stop.load(); ++n) {
                // The text is the insertion number, which lets the check below compare an item's
                // position among its siblings with its text.
                const std::string text = std::to_string(n);
                Tree().InsertItemEx(roots[i], text.c_str(), 0, 1, -1, -1, TVI_LAST);
                inserted[i].fetch_add(1);
            }
        });
    }
    // The GUI thread handles no event while the loaders run and while it stops them: a loader
    // that waited for it would never end.
    for (int i = 0; i < kLoaders; ++i) {
        while (inserted[i].load() < 2000) std::this_thread::yield();
    }
    // The clock starts before stop is set, so the measured time includes the insertion each loader
    // is in the middle of as well as the joins.
    const auto begin = std::chrono::steady_clock::now();
    stop.store(true);
    for (auto& t : loaders) t.join();
    const auto took = std::chrono::steady_clock::now() - begin;
    EXPECT_LT(took, std::chrono::milliseconds(100));

    // The roots count too: with 2000 children from each of the 4 loaders the total would be 8004.
    int total = kLoaders;
    for (int i = 0; i < kLoaders; ++i) total += inserted[i].load();
    // The count is awaited, not read at once, because the GUI thread has handled no event since
    // the loaders began.
    ASSERT_TRUE(uitest::WaitFor([&] { return Tree().GetCount() == static_cast<UINT>(total); }));
    for (int i = 0; i < kLoaders; ++i) {
        int n = 0;
        for (HTREEITEM c = Tree().GetChildItem(roots[i]); c != 0;
             c = Tree().GetNextSiblingItem(c), ++n) {
            // The n-th child must carry the text n, so a swapped, lost or doubled item shows at
            // the first wrong position.
            ASSERT_EQ(Tree().GetItemText(c), std::to_string(n));
            ASSERT_NE(Tree().GetItemRecord(c), nullptr);
        }
        // Items missing at the end would merely finish the walk early, without a mismatch;
        // comparing the count catches them.
        EXPECT_EQ(n, inserted[i].load());
    }
}

// ---- handles and records ----

TEST_F(CustomTree, StaleAndForeignHandlesFindNothing) {
    const HTREEITEM a = Add(TVI_ROOT, "a");
    const HTREEITEM child = Add(a, "child");
    // Deleting the parent removes the child with it, so the child's handle is stale although it
    // was never deleted by itself.
    ASSERT_TRUE(Tree().DeleteItem(a));
    EXPECT_EQ(Tree().GetItemText(child), "");
    EXPECT_EQ(Tree().GetParentItem(child), 0);
    EXPECT_FALSE(Tree().SelectItem(child));
    EXPECT_FALSE(Tree().SetCheck(child, TRUE));
    // A stale parent must make the insertion fail with 0 instead of putting the item at the root.
    EXPECT_EQ(Tree().InsertItem("orphan", child), 0);
    EXPECT_EQ(Tree().GetItemText(123456789), "");
}

TEST_F(CustomTree, PlainItemsHaveNoRecordAndKeepTheirImages) {
    // InsertItem creates no record, unlike InsertItemEx behind Add. The record is what
    // SetItemImage needs, hence the refusal below.
    const HTREEITEM plain = Tree().InsertItem("plain");
    EXPECT_EQ(Tree().GetItemRecord(plain), nullptr);
    EXPECT_EQ(Tree().GetItemRecord(0), nullptr);
    EXPECT_FALSE(Tree().SetItemImage(plain, 1, 1));
    const HTREEITEM own = Add(TVI_ROOT, "own");
    // Add gave the images 0 and 1; setting 1 and 0 changes both, so neither check can pass on the
    // old values.
    ASSERT_TRUE(Tree().SetItemImage(own, 1, 0));
    EXPECT_EQ(Tree().GetItemRecord(own)->image, 1);
    int image = -1, selected = -1;
    Tree().GetItemImage(own, image, selected);
    EXPECT_EQ(image, 1);
    EXPECT_EQ(selected, 0);
}

TEST_F(CustomTree, NextVisibleWalksExpandedItemsOnly) {
    const HTREEITEM a = Add(TVI_ROOT, "a");
    const HTREEITEM a1 = Add(a, "a1");
    const HTREEITEM a1x = Add(a1, "a1x");
    const HTREEITEM b = Add(TVI_ROOT, "b");
    // While a is collapsed the walk skips a1 and a1x and goes straight to its sibling b.
    EXPECT_EQ(Tree().GetNextVisibleItem(a), b);
    Tree().ExpandItem(a);
    Tree().ExpandItem(a1);
    EXPECT_EQ(Tree().GetFirstVisibleItem(), a);
    EXPECT_EQ(Tree().GetNextVisibleItem(a), a1);
    EXPECT_EQ(Tree().GetNextVisibleItem(a1), a1x);
    EXPECT_EQ(Tree().GetNextVisibleItem(a1x), b);
    EXPECT_EQ(Tree().GetNextVisibleItem(b), 0);
    // Backwards from b comes the deepest last row of the expanded branch, a1x, not the sibling a.
    EXPECT_EQ(Tree().GetNextItem(b, TVGN_PREVIOUSVISIBLE), a1x);
}

// ---- check rules ----

struct CheckCase {
    const char* name;
    // Names of the items checked before the toggle. They must be names the test puts in its map,
    // as must toggled.
    std::set<std::string> checkedBefore;
    const char* toggled;
    // The state handed to ToggleCheck: TRUE checks the item, FALSE unchecks it.
    BOOL state;
    std::set<std::string> checkedAfter;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of CheckCase. It
// makes a failure print the case's words instead of raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckRules : public CustomTree, public ::testing::WithParamInterface<CheckCase> {};

// A{A1{A1a, A1b}, A2}, B{B1}.
TEST_P(CheckRules, PropagateToChildrenAndParents) {
    const CheckCase& c = GetParam();
    std::map<std::string, HTREEITEM> items;
    items["A"] = Add(TVI_ROOT, "A");
    items["A1"] = Add(items["A"], "A1");
    items["A1a"] = Add(items["A1"], "A1a");
    items["A1b"] = Add(items["A1"], "A1b");
    items["A2"] = Add(items["A"], "A2");
    items["B"] = Add(TVI_ROOT, "B");
    items["B1"] = Add(items["B"], "B1");
    // SetCheck must touch its own item only. If it spread, checking A for the start {A, A1, A1a}
    // would check A2 as well, and the case that expects an empty result would end with A and A2.
    for (const auto& name : c.checkedBefore) Tree().SetCheck(items[name], TRUE);
    // ToggleCheck is the call that spreads: down to every descendant, then up through the
    // ancestors. A parent is checked as long as one child is. With A, A1, A1a and A2 checked,
    // unchecking A1a leaves A1 without a checked child, so A1 is cleared, while A keeps its mark
    // because of A2.
    Tree().ToggleCheck(items[c.toggled], c.state);
    std::set<std::string> after;
    for (const auto& entry : items) {
        if (Tree().GetCheck(entry.second)) after.insert(entry.first);
    }
    EXPECT_EQ(after, c.checkedAfter) << c.name;
}

// Has to be defined above the instantiation, whose cases copy it.
const std::set<std::string> kAll = {"A", "A1", "A1a", "A1b", "A2", "B", "B1"};

INSTANTIATE_TEST_SUITE_P(
    Tree, CheckRules,
    ::testing::Values(
        CheckCase{"one leaf checks its ancestors", {}, "A1a", TRUE, {"A", "A1", "A1a"}},
        CheckCase{"the last unchecked child",
                  {"A", "A1", "A1a", "A2"},
                  "A1b",
                  TRUE,
                  {"A", "A1", "A1a", "A1b", "A2"}},
        CheckCase{"one of several checked children unchecked",
                  kAll,
                  "A1a",
                  FALSE,
                  {"A", "A1", "A1b", "A2", "B", "B1"}},
        CheckCase{"the last checked child of a checked sibling's parent",
                  {"A", "A1", "A1a", "A2"},
                  "A1a",
                  FALSE,
                  {"A", "A2"}},
        CheckCase{"the last checked item of a branch", {"A", "A1", "A1a"}, "A1a", FALSE, {}},
        CheckCase{"a parent gives its state to every descendant",
                  {},
                  "A",
                  TRUE,
                  {"A", "A1", "A1a", "A1b", "A2"}},
        CheckCase{"a parent takes it from every descendant", kAll, "A", FALSE, {"B", "B1"}},
        CheckCase{"a root has no parent to update", {}, "B", TRUE, {"B", "B1"}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) {
        // Test names may hold only letters, digits and underscores, so the index is used and the
        // wording stays in CheckCase::name.
        return "Case" + std::to_string(info.index);
    });

TEST_F(CustomTree, SpaceTogglesTheSelectedItemWithCheckBoxesOnly) {
    const HTREEITEM a = Add(TVI_ROOT, "a");
    const HTREEITEM a1 = Add(a, "a1");
    Tree().SelectItem(a);
    Tree().SendMessage(WM_KEYDOWN, VK_SPACE);
    EXPECT_TRUE(Tree().GetCheck(a));
    // The key takes the spreading path of ToggleCheck, so the child follows its parent.
    EXPECT_TRUE(Tree().GetCheck(a1));
    // Without a selected item the tree itself has the key (and does nothing with it).
    Tree().SelectItem(0);
    // A second toggle of a would clear its mark; that it stays checked shows the key reached no
    // item.
    Tree().SendMessage(WM_KEYDOWN, VK_SPACE);
    EXPECT_TRUE(Tree().GetCheck(a));
}

// ---- presses ----

TEST_F(CustomTree, PressOnButtonOrCheckBoxActsOnceAndCarriesNoItem) {
    const HTREEITEM a = Add(TVI_ROOT, "a");
    Add(a, "a1");
    Paint();
    CRect text;
    Tree().GetItemRect(a, &text, TRUE);
    // Left edge of the check box of a root item. L - 3 therefore falls on the expand button and L
    // + 5 inside the box.
    const long L = Tree().GetGap() + kvtreetest::kIndent;  // depth 0
    const long cy = (text.top + text.bottom) / 2;
    Mouse(Tree(), QEvent::MouseButtonPress, static_cast<int>(L - 3), static_cast<int>(cy),
          Qt::LeftButton);
    EXPECT_TRUE(Tree().GetItemState(a, TVIS_EXPANDED) & TVIS_EXPANDED);
    // The button used up the press, so no item is held that a following move could drag.
    EXPECT_EQ(Tree().GetPressedItem(), 0);
    Mouse(Tree(), QEvent::MouseButtonRelease, static_cast<int>(L - 3), static_cast<int>(cy),
          Qt::LeftButton);
    Mouse(Tree(), QEvent::MouseButtonPress, static_cast<int>(L + 5), static_cast<int>(cy),
          Qt::LeftButton);
    EXPECT_TRUE(Tree().GetCheck(a));
    EXPECT_EQ(Tree().GetPressedItem(), 0);
    // Still expanded: the press on the box did not also act on the button.
    EXPECT_TRUE(Tree().GetItemState(a, TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(CustomTree, DoubleClickOnLeafReachesTheParentAndOnBranchToggles) {
    const HTREEITEM a = Add(TVI_ROOT, "a");
    const HTREEITEM leaf = Add(TVI_ROOT, "leaf");
    Add(a, "a1");
    const HTREEITEM later = Add(TVI_ROOT, "later");
    // This item has no children, but the flag in its record makes the tree treat it as a branch,
    // as if its children were still to be loaded.
    Tree().GetItemRecord(later)->hasChildren = true;
    Paint();
    host_.ForgetNotices();
    const CPoint onLeaf = Label(leaf);
    Mouse(Tree(), QEvent::MouseButtonDblClick, onLeaf.x, onLeaf.y, Qt::LeftButton);
    EXPECT_TRUE(host_.Heard(NM_DBLCLK));
    host_.ForgetNotices();
    const CPoint onA = Label(a);
    Mouse(Tree(), QEvent::MouseButtonDblClick, onA.x, onA.y, Qt::LeftButton);
    EXPECT_FALSE(host_.Heard(NM_DBLCLK));
    EXPECT_TRUE(Tree().GetItemState(a, TVIS_EXPANDED) & TVIS_EXPANDED);
    // Taken only now, because expanding a has pushed the rows below it down by one.
    const CPoint onLater = Label(later);
    Mouse(Tree(), QEvent::MouseButtonDblClick, onLater.x, onLater.y, Qt::LeftButton);
    EXPECT_FALSE(host_.Heard(NM_DBLCLK));
    EXPECT_TRUE(Tree().GetItemState(later, TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(CustomTree, RightPressSelectsAndReachesTheParentOnItemsOnly) {
    const HTREEITEM a = Add(TVI_ROOT, "a");
    const HTREEITEM b = Add(TVI_ROOT, "b");
    Paint();
    host_.ForgetNotices();
    const CPoint onB = Label(b);
    Mouse(Tree(), QEvent::MouseButtonPress, onB.x, onB.y, Qt::RightButton);
    EXPECT_TRUE(host_.Heard(NM_RCLICK));
    EXPECT_EQ(Tree().GetSelectedItem(), b);
    EXPECT_EQ(Tree().GetPressedItem(), b);
    host_.ForgetNotices();
    // This point is below both rows, so the press hits no item. It must also clear the pressed
    // item left by the press on b.
    Mouse(Tree(), QEvent::MouseButtonPress, 30, 250, Qt::RightButton);
    EXPECT_FALSE(host_.Heard(NM_RCLICK));
    EXPECT_EQ(Tree().GetPressedItem(), 0);
    (void)a;
}

TEST_F(CustomTree, ExpandItemNotifiesTheParentAtEveryExpansion) {
    const HTREEITEM a = Add(TVI_ROOT, "a");
    Add(a, "a1");
    // The second round is the telling one: a Win32 tree view sends these notices for TVM_EXPAND
    // only until the item has been expanded once.
    for (int round = 0; round < 2; ++round) {
        host_.ForgetNotices();
        Tree().ExpandItem(a);
        EXPECT_TRUE(host_.Heard(TVN_ITEMEXPANDING)) << round;
        EXPECT_TRUE(host_.Heard(TVN_ITEMEXPANDED)) << round;
        Tree().CollapseItem(a);
    }
}

TEST_F(CustomTree, ClickOnButtonOrCheckBoxIsNotReportedAsAClick) {
    const HTREEITEM a = Add(TVI_ROOT, "a");
    Add(a, "a1");
    Paint();
    CRect text;
    Tree().GetItemRect(a, &text, TRUE);
    const long L = Tree().GetGap() + kvtreetest::kIndent;
    const long cy = (text.top + text.bottom) / 2;
    struct Press {
        long x;
        bool heard;
    };
    // The three presses land on the button, in the check box and on the label; only the last may
    // reach the parent as NM_CLICK.
    for (const Press& p : {Press{L - 3, false}, Press{L + 5, false}, Press{Label(a).x, true}}) {
        host_.ForgetNotices();
        CPoint screen(p.x, cy);
        Tree().ClientToScreen(&screen);
        // cursor_ is in screen coordinates, hence the conversion. It has to match the point of the
        // mouse events that follow.
        cursor_ = screen;
        Mouse(Tree(), QEvent::MouseButtonPress, static_cast<int>(p.x), static_cast<int>(cy),
              Qt::LeftButton);
        Mouse(Tree(), QEvent::MouseButtonRelease, static_cast<int>(p.x), static_cast<int>(cy),
              Qt::LeftButton);
        EXPECT_EQ(host_.Heard(NM_CLICK), p.heard) << p.x;
    }
}

// ---- drag ----

class RecordingListener : public CDragEventListener {
public:
    // Moves arrive in the tree's client coordinates, whereas OnDrop gets a screen point, as the
    // drag test below compares them.
    void OnDragMove(int x, int y) override { moves.push_back(CPoint(x, y)); }
    void OnDrop(int x, int y, HTREEITEM item) override {
        drops.push_back(CPoint(x, y));
        dropped = item;
    }
    void OnDragBegin() override { ++begins; }

    std::vector<CPoint> moves;
    std::vector<CPoint> drops;
    // Stays 0 until a drop, which no inserted item's handle equals.
    HTREEITEM dropped = 0;
    int begins = 0;
};

TEST_F(CustomTree, DragStartsAfterSixtyMillisecondsAndReportsInScreenCoordinates) {
    Add(TVI_ROOT, "first item");
    const HTREEITEM b = Add(TVI_ROOT, "second item");
    Paint();
    RecordingListener listener;
    Tree().SetDragListener(&listener);
    const CPoint p = Label(b);
    // Starting 20 pixels to the left keeps the moves to x + 15 and x + 16 on the same label.
    const int x = static_cast<int>(p.x) - 20;
    const int y = static_cast<int>(p.y);
    Mouse(Tree(), QEvent::MouseButtonPress, x, y, Qt::LeftButton);
    ASSERT_EQ(Tree().GetPressedItem(), b);
    // 59 ms after the press the 15 pixel move is far enough but too early, so no drag begins.
    tick_ += 59;
    Mouse(Tree(), QEvent::MouseMove, x + 15, y);
    EXPECT_FALSE(Tree().IsDragging());
    EXPECT_EQ(listener.begins, 0);
    // Exactly 60 ms have passed now, and the next move starts the drag: the limit itself counts as
    // long enough.
    tick_ += 1;
    Mouse(Tree(), QEvent::MouseMove, x + 16, y);
    ASSERT_TRUE(Tree().IsDragging());
    EXPECT_EQ(listener.begins, 1);
    EXPECT_TRUE(CImageList::IsDragShowing());
    Mouse(Tree(), QEvent::MouseMove, x + 18, y + 40);
    ASSERT_FALSE(listener.moves.empty());
    EXPECT_EQ(listener.moves.back(), CPoint(x + 18, y + 40));
    CPoint screen(x + 18, y + 40);
    Tree().ClientToScreen(&screen);
    // The drag image is placed in screen coordinates, although the listener heard the same move in
    // client ones.
    EXPECT_EQ(CImageList::GetDragPosition(), screen);
    Mouse(Tree(), QEvent::MouseButtonRelease, x + 18, y + 40, Qt::LeftButton);
    EXPECT_FALSE(Tree().IsDragging());
    EXPECT_FALSE(CImageList::IsDragShowing());
    ASSERT_EQ(listener.drops.size(), 1u);
    EXPECT_EQ(listener.drops[0], screen);
    EXPECT_EQ(listener.dropped, b);
}

TEST_F(CustomTree, DragNeedsThePressedItemUnderTheCursor) {
    const HTREEITEM a = Add(TVI_ROOT, "first item");
    Add(TVI_ROOT, "second item");
    Paint();
    const CPoint p = Label(a);
    Mouse(Tree(), QEvent::MouseButtonPress, p.x - 20, p.y, Qt::LeftButton);
    // Well over the 60 ms limit, so time cannot be what prevents the drag.
    tick_ += 100;
    // The first move already lands one row lower, on the second item, so the pressed item was
    // never under a moving cursor. The next test differs just in this.
    Mouse(Tree(), QEvent::MouseMove, p.x - 20, p.y + kvtreetest::kItemHeight);
    EXPECT_FALSE(Tree().IsDragging());
}

// A drag that heads down leaves the pressed item's row before it leaves the drag distance:
// it carries the item where the button first moved, as the system's detection does.
TEST_F(CustomTree, ADragHeadingDownOffTheRowCarriesThePressedItem) {
    const HTREEITEM a = Add(TVI_ROOT, "first item");
    Add(TVI_ROOT, "second item");
    Add(TVI_ROOT, "third item");
    Paint();
    RecordingListener listener;
    Tree().SetDragListener(&listener);
    const CPoint p = Label(a);
    Mouse(Tree(), QEvent::MouseButtonPress, p.x - 20, p.y, Qt::LeftButton);
    tick_ += 100;
    // This small move, 1 right and 2 down, is still on the pressed row and fixes which item a drag
    // will carry.
    Mouse(Tree(), QEvent::MouseMove, p.x - 19, p.y + 2);
    Mouse(Tree(), QEvent::MouseMove, p.x - 17, p.y + kvtreetest::kItemHeight + 4);
    ASSERT_TRUE(Tree().IsDragging());
    // Released two rows further down: the listener is given the carried item, not the one under
    // the cursor.
    Mouse(Tree(), QEvent::MouseButtonRelease, p.x - 17, p.y + 2 * kvtreetest::kItemHeight,
          Qt::LeftButton);
    EXPECT_EQ(listener.dropped, a);
}

TEST_F(CustomTree, RightPressDuringDragDropsFirstAndWithoutListenerEndsCleanly) {
    const HTREEITEM a = Add(TVI_ROOT, "first item");
    const HTREEITEM b = Add(TVI_ROOT, "second item");
    Paint();
    for (bool withListener : {true, false}) {
        // A new listener for each round, so its counts start at zero. The tree holds only its
        // address, and the next round replaces that before any further input.
        RecordingListener listener;
        Tree().SetDragListener(withListener ? &listener : nullptr);
        const CPoint p = Label(a);
        Mouse(Tree(), QEvent::MouseButtonPress, p.x - 20, p.y, Qt::LeftButton);
        tick_ += 100;
        Mouse(Tree(), QEvent::MouseMove, p.x - 4, p.y);
        ASSERT_TRUE(Tree().IsDragging());
        host_.ForgetNotices();
        const CPoint q = Label(b);
        // The right press comes while the left button is still down. The tree first finishes the
        // drag, with a drop if there is a listener, and then treats the press as usual: it
        // notifies the parent and selects b.
        Mouse(Tree(), QEvent::MouseButtonPress, q.x, q.y, Qt::RightButton);
        EXPECT_FALSE(Tree().IsDragging());
        EXPECT_FALSE(CImageList::IsDragShowing());
        EXPECT_EQ(listener.drops.size(), withListener ? 1u : 0u);
        EXPECT_EQ(listener.dropped, withListener ? a : 0);
        EXPECT_TRUE(host_.Heard(NM_RCLICK));
        EXPECT_EQ(Tree().GetSelectedItem(), b);
        // Lets go of the left button, so the next round's press starts from a released state.
        Mouse(Tree(), QEvent::MouseButtonRelease, q.x, q.y, Qt::LeftButton);
    }
}

}  // namespace kv_customtreectrltest
