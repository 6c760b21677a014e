// The owner-drawn lists: header gradient and height, colour tables, the button column, the
// check-box list's rules and messages, and painting of the visible rows only.
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include "Testing/Support/Input.h"
#include "UiKit/CheckBoxListCtrlCl.h"
#include "UiKit/ImageListCtrlCl.h"
#include "UiKit/ListCtrlCl.h"
#include "UiKit/tests/KitTestSupport.h"

namespace kv_listctrlcltest {

// Gives each test a visible popup parent that records the messages it receives. Lists are created
// as its children, so what they report to their parent can be read back from parent_.
class ListTest : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        ASSERT_TRUE(parent_.CreatePopup(CRect(100, 100, 600, 500)));
        parent_.ShowWindow(SW_SHOW);
    }
    // The window is destroyed first, while the skin module and the desktop hooks are still in
    // place for anything it does on the way out.
    void TearDown() override {
        parent_.DestroyWindow();
        KitTest::TearDown();
    }
    // Runs the event loop before looking, because a posted message sits in the queue until then.
    // Messages that are sent directly are already recorded, and tests for those read parent_.Of
    // themselves.
    std::vector<uitest::Received> Posted(UINT message) {
        QCoreApplication::processEvents();
        return parent_.Of(message);
    }
    uitest::RecordingWnd parent_;
};

// Each channel drops by 8 per pixel row from (171, 199, 235) and is held at 0. Red is 171 - 168 =
// 3 in row 21; row 22 would give -5 and stays at 0. In the last row, 24, the drop is 192, which
// leaves (0, 7, 43).
TEST_F(ListTest, HeaderGradientRunsDownByTheStepAndStopsAtZero) {
    CListCtrlCl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &parent_, 1));
    list.SetHeaderHeightFactor(1.25f);  // 25 pixels
    list.InsertColumn(0, "报警时间", LVCFMT_LEFT, 100, 0);
    list.InsertColumn(1, "报警源", LVCFMT_CENTER, 100, 1);
    for (int row : {0, 1, 10, 21, 22, 24}) {
        const int d = 8 * row;
        EXPECT_EQ(list.Header().GradientAt(row),
                  RGB(std::max(171 - d, 0), std::max(199 - d, 0), std::max(235 - d, 0)))
            << row;
    }
    const QImage shot = uitest::Grab(*list.GetHeaderCtrl());
    EXPECT_EQ(shot.height(), 25);
    EXPECT_EQ(uitest::PixelAt(shot, 50, 0), RGB(171, 199, 235));
    EXPECT_EQ(uitest::PixelAt(shot, 50, 24), RGB(0, 7, 43));
    // The two columns end at x 200, so x 250 is header without a heading. The gradient has to
    // continue there.
    EXPECT_EQ(uitest::PixelAt(shot, 250, 3), list.Header().GradientAt(3));  // right of the items
}

TEST_F(ListTest, HeightFactorMultipliesTheSystemHeaderAndTruncates) {
    struct Case {
        float factor;
        int height;
    };
    // The header is 20 pixels high at factor 1. The product is cut, not rounded: 20 * 1.33 = 26.6
    // gives 26.
    for (const Case c : {Case{1.0f, 20}, Case{1.5f, 30}, Case{1.25f, 25}, Case{1.33f, 26}}) {
        CListCtrlCl list;
        ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &parent_, 1));
        list.SetHeaderHeightFactor(c.factor);
        EXPECT_EQ(list.GetHeaderHeight(), c.height) << c.factor;
        list.InsertColumn(0, "A", LVCFMT_LEFT, 100, 0);
        list.InsertItem(0, "x");
        CRect r;
        ASSERT_TRUE(list.GetItemRect(0, &r, LVIR_BOUNDS));
        EXPECT_EQ(r.top, c.height);  // rows start under the header
    }
}

TEST_F(ListTest, AlignmentCodesFollowTheColumnFormats) {
    CListCtrlCl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &parent_, 1));
    list.InsertColumn(0, "a", LVCFMT_LEFT, 50, 0);
    list.InsertColumn(1, "b", LVCFMT_CENTER, 50, 1);
    list.InsertColumn(2, "c", LVCFMT_RIGHT, 50, 2);
    list.InsertColumn(3, "d", 7, 50, 3);
    // One digit per column, in column order: 0 for left, 1 for centre, 2 for right. Format 7 is
    // none of the three named formats and gets the centre code, hence the final 1.
    EXPECT_EQ(list.Header().AlignmentCodes(), "0121");
    EXPECT_EQ(list.Header().Headings().size(), 4u);
}

TEST_F(ListTest, RowHeightReplacesTheListsOwnOnlyFromOne) {
    CListCtrlCl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &parent_, 1));
    // The starting height is asked of the list, not written down, so the test holds whatever that
    // default is. A height of 0 must leave it alone.
    const int own = list.GetRowHeight();
    list.SetRowHeight(0);
    EXPECT_EQ(list.GetRowHeight(), own);
    list.SetRowHeight(24);
    EXPECT_EQ(list.GetRowHeight(), 24);
}

// A second colour for the same cell does not replace the first. The order within the pair counts,
// so (2, 1) is not found, and column text colours are kept apart from column colours: the record
// for column 0 shows up in one lookup and not in the other.
TEST_F(ListTest, FirstColourRecordOfAKeyWins) {
    CListCtrlCl list;
    list.AddCellColor(1, 2, RGB(1, 1, 1));
    list.AddCellColor(1, 2, RGB(2, 2, 2));
    list.AddColumnTextColor(0, RGB(3, 3, 3));
    COLORREF c = 0;
    ASSERT_TRUE(list.FindCellColor(1, 2, c));
    EXPECT_EQ(c, RGB(1, 1, 1));
    EXPECT_FALSE(list.FindCellColor(2, 1, c));
    EXPECT_FALSE(list.FindColumnColor(0, c));
    ASSERT_TRUE(list.FindColumnTextColor(0, c));
    EXPECT_EQ(c, RGB(3, 3, 3));
}

// Keeps what a list tells about a row drag, in order.
class RowDragRecorder : public CDragEventListener {
public:
    void OnDragMove(int x, int y) override { notices.push_back("move " + Point(x, y)); }
    // For a list the item parameter carries the number of the dragged row.
    void OnDrop(int x, int y, HTREEITEM item) override {
        notices.push_back("drop " + Point(x, y) + " row " + std::to_string(item));
    }
    void OnDragBegin() override { notices.push_back("begin"); }
    static std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    // Notices are kept as text, so one comparison checks kind, position, row and order of a whole
    // drag.
    std::vector<std::string> notices;
};

TEST_F(ListTest, RowDraggedToAScreenPointReachesTheListenerWithItsRow) {
    CListCtrlCl list;
    // The parent's client area starts at (100, 100) on the screen, the list at (10, 20) in it.
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(10, 20, 310, 220), &parent_, 3000));
    list.InsertColumn(0, "1", LVCFMT_CENTER, 300, 0);
    list.SetRowHeight(30);
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4"}) list.InsertItem(list.GetItemCount(), name);
    RowDragRecorder listener;
    list.SetRowDragListener(&listener);
    // held is the set of buttons down after the event. That is why the release passes none,
    // although the left button caused it.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        kvtest::Mouse(list, type, at, Qt::LeftButton, held);
    };
    struct Case {
        int row;  // the row pressed; -1 presses below the rows
        std::vector<QPoint> moves;
        QPoint release;
        std::vector<std::string> notices;
    };
    CRect r1, r2;
    // The row rectangles are asked of the list, so the press points stay right whatever the header
    // height is. Each press lands 5 pixels below the top of its row.
    ASSERT_TRUE(list.GetItemRect(1, &r1, LVIR_BOUNDS));
    ASSERT_TRUE(list.GetItemRect(2, &r2, LVIR_BOUNDS));
    const QPoint on1(50, static_cast<int>(r1.top) + 5), on2(50, static_cast<int>(r2.top) + 5);
    // Three rows of 30 pixels take up 90 under the header, so y 190 is below them and still inside
    // the list, which is 200 high.
    const QPoint below(50, 190);
    // Notices are in screen coordinates. The list starts at 100 + 10 = 110 across and 100 + 20 =
    // 120 down, so a client x of 50 is reported as 160.
    const std::string x = std::to_string(110 + 50);
    auto screenY = [](QPoint p, int dy) { return std::to_string(120 + p.y() + dy); };
    // In the first case a move of 2 pixels is too short, while 40 starts the drag and reports that
    // same point at once. A point 400 below is far outside the list and still reported, and the
    // drop names the row that was pressed, not one under the cursor. In the second, 9 pixels to
    // the left suffice: 110 + 50 - 9 = 151. The last presses on no row, so the same 40 pixels
    // start nothing.
    const Case cases[] = {
        {1, {on1 + QPoint(0, 2), on1 + QPoint(0, 40), on1 + QPoint(0, 400)}, on1 + QPoint(0, 400),
         {"begin", "move " + x + "," + screenY(on1, 40), "move " + x + "," + screenY(on1, 400),
          "drop " + x + "," + screenY(on1, 400) + " row 1"}},
        {2, {on2 + QPoint(-9, 0)}, on2 + QPoint(-9, 0),
         {"begin", "move 151," + screenY(on2, 0), "drop 151," + screenY(on2, 0) + " row 2"}},
        {2, {on2 + QPoint(3, 4)}, on2 + QPoint(3, 4), {}},  // not far enough for a drag
        {-1, {below + QPoint(0, -40)}, below, {}},
    };
    for (const Case& c : cases) {
        listener.notices.clear();
        const QPoint press = c.row == 1 ? on1 : c.row == 2 ? on2 : below;
        send(QEvent::MouseButtonPress, press, Qt::LeftButton);
        for (const QPoint& m : c.moves) send(QEvent::MouseMove, m, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, c.release, Qt::NoButton);
        EXPECT_EQ(listener.notices, c.notices) << "row " << c.row;
        // All cases share one list, so a drag left open here would leak into the next case.
        EXPECT_FALSE(list.IsDraggingRow());
    }
}

// The zone is measured from the centre of the cell, not from its edges. In an 80-pixel column the
// centre is 40 from the left; 10 pixels to either side still post, and 11 do not.
TEST_F(ListTest, ButtonColumnPostsOnlyInsideItsTwentyPixelZone) {
    CListCtrlCl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 400, 200), &parent_, 1));
    ASSERT_TRUE(list.LoadButtonStrip(skin_));
    list.SetRowHeight(24);
    for (int i = 0; i < 4; ++i) list.InsertColumn(i, "h", LVCFMT_LEFT, 80, i);
    list.InsertItem(0, "a");
    list.InsertItem(1, "b");
    CRect cell;
    ASSERT_TRUE(list.GetSubItemRect(1, 3, LVIR_BOUNDS, cell));
    const int centre = cell.left + cell.Width() / 2;
    const int y = cell.top + 5;
    struct Case {
        int dx;
        bool posts;
    };
    for (const Case c : {Case{10, true}, Case{11, false}, Case{-10, true}, Case{-11, false}}) {
        // Counts are per case, so messages of the case before are dropped.
        parent_.received.clear();
        Mouse(list, QEvent::MouseButtonPress, centre + c.dx, y, Qt::LeftButton);
        Mouse(list, QEvent::MouseButtonRelease, centre + c.dx, y, Qt::LeftButton);
        // Expecting no message only proves something once the queue has been emptied, so this goes
        // through Posted.
        const auto posted = Posted(CListCtrlCl::kButtonMessage);
        ASSERT_EQ(posted.size(), c.posts ? 1u : 0u) << c.dx;
        if (c.posts) {
            // wParam is the row of the button, here the second one.
            EXPECT_EQ(posted[0].wParam, 1u);
            EXPECT_EQ(posted[0].lParam, 0);
        } else {
            EXPECT_TRUE(list.GetItemState(1, LVIS_SELECTED));  // the list view had the press
        }
    }
}

// Sets up a check-box list with the check column at 0 and a name column at 1. Every kind of notice
// gets a message number of its own, so a test can tell from the parent's record which one was
// sent.
class CheckListTest : public ListTest {
protected:
    static constexpr UINT kClick = WM_USER + 3200;
    static constexpr UINT kCheckAll = WM_USER + 3000;
    static constexpr UINT kRight = WM_USER + 3100;
    static constexpr UINT kDouble = WM_USER + 3300;
    void SetUp() override {
        ListTest::SetUp();
        parent_.onMessage = nullptr;
        ASSERT_TRUE(list_.Create(WS_VISIBLE, CRect(0, 0, 400, 300), &parent_, 2));
        list_.SetResourceModule(skin_);
        list_.InsertCheckColumn();
        list_.SetClickMessage(kClick);
        list_.SetCheckAllMessage(kCheckAll);
        list_.SetRightClickMessage(kRight);
        list_.SetDblClickMessage(kDouble);
        list_.LoadCheckImages(221, 22, RGB(255, 0, 255));
        list_.SetCheckImages(18, 19, 20, 21);
        list_.SetRowHeight(24);
        // Index 1, because InsertCheckColumn has already taken column 0.
        list_.InsertColumn(1, "名称", LVCFMT_LEFT, 200, 1);
    }
    // Inserts at 0 to n - 1, so it is meant for an empty list; rows already there would be pushed
    // down.
    void AddRows(int n) {
        for (int i = 0; i < n; ++i) list_.InsertItem(i, "");
    }
    // A point in client coordinates, 3 pixels into the check cell and halfway down the row. The
    // row must exist and column 0 must have been widened, or there is no box to hit.
    CPoint BoxOf(int row) {
        CRect label;
        list_.GetSubItemRect(row, 0, LVIR_LABEL, label);
        return CPoint(label.left + 3, label.top + label.Height() / 2);
    }
    // A point 50 pixels into the name column, clear of the check cell whatever width column 0 has.
    CPoint TextOf(int row) {
        CRect label;
        list_.GetSubItemRect(row, 1, LVIR_LABEL, label);
        return CPoint(label.left + 50, label.top + label.Height() / 2);
    }
    void Press(CPoint p, Qt::MouseButton button = Qt::LeftButton) {
        Mouse(list_, QEvent::MouseButtonPress, p.x, p.y, button);
        Mouse(list_, QEvent::MouseButtonRelease, p.x, p.y, button);
    }
    // A click on the header's first heading, with the cursor where the press is.
    void ClickHeader(int x) {
        CWnd& header = *list_.GetHeaderCtrl();
        POINT screen{x, 5};
        // The cursor provider answers in screen coordinates, so the header point is converted
        // before it goes into cursor_. Left alone, the cursor would still be reported at (5, 5),
        // away from the press.
        header.ClientToScreen(&screen);
        cursor_ = screen;
        Mouse(header, QEvent::MouseButtonPress, x, 5, Qt::LeftButton);
        Mouse(header, QEvent::MouseButtonRelease, x, 5, Qt::LeftButton);
    }
    int HeaderImage() { return list_.CheckHeader().GetItemImage(0); }
    CCheckBoxListCtrlCl list_;
};

TEST_F(CheckListTest, CheckColumnIsAllWithTheNotAllImage) {
    EXPECT_EQ(list_.CheckHeader().Headings()[0], "全部");
    // The check column starts out with no width and so cannot be seen or clicked. The tests that
    // click give it 60 pixels first.
    EXPECT_EQ(list_.GetColumnWidth(0), 0);
    EXPECT_EQ(HeaderImage(), CCheckBoHeaderCtrlCl::kNotAllImage);
    EXPECT_EQ(list_.GetCheckImageSize(), CSize(16, 16));
    // Without rows nothing is unchecked, yet the list does not count as all checked.
    EXPECT_FALSE(list_.AreAllChecked());  // empty
}

// The rows are the same light greys in every skin: the dark skin's light text would vanish on
// them, so it is drawn dark; a text that reads on them keeps its colour.
TEST_F(CheckListTest, RowTextReadsOnTheLightRowsWhateverTheSkinsTextColour) {
    struct Case {
        COLORREF given;
        COLORREF drawn;
    };
    // The first colour is light and has to be replaced by kRowText; the second is dark enough for
    // the rows and must come through unchanged.
    for (const Case c : {Case{RGB(214, 216, 220), CCheckBoxListCtrlCl::kRowText},
                         Case{RGB(34, 48, 70), RGB(34, 48, 70)}}) {
        list_.DeleteAllItems();
        list_.SetTextColor(c.given);
        list_.InsertItem(0, "");
        // Block characters fill their cells solidly, so many pixels carry the exact text colour.
        // Thin letters would be mostly blended edges, which an exact comparison misses.
        list_.SetItemText(0, 1, "██████");
        const QImage shot = uitest::Grab(list_);
        CRect cell;
        ASSERT_TRUE(list_.GetSubItemRect(0, 1, LVIR_LABEL, cell));
        int drawn = 0, given = 0;
        for (int x = cell.left; x < cell.right; ++x) {
            for (int y = cell.top; y < cell.bottom; ++y) {
                const COLORREF p = uitest::PixelAt(shot, x, y);
                drawn += p == c.drawn;
                given += p == c.given;
            }
        }
        EXPECT_GT(drawn, 20) << std::hex << c.given;
        // When the colour is kept, both counters count the same pixels, so asking for none of the
        // given colour makes sense only if it was replaced.
        if (c.given != c.drawn) {
            EXPECT_EQ(given, 0) << std::hex << c.given;
        }
    }
}

TEST_F(CheckListTest, TextClickMovesTheHighlightAndReportsTheCheck) {
    list_.SetColumnWidth(0, 60);
    AddRows(3);
    // In this list LVIS_SELECTED holds the check of a row and LVIS_FOCUSED its highlight. Row 1
    // therefore starts checked without having been clicked.
    list_.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    Press(TextOf(0));
    Press(TextOf(1));
    const auto clicks = parent_.Of(kClick);
    // Each text click reports the row in wParam and its check in lParam: (0, 0) for the unchecked
    // row, then (1, 1) for the checked one. Only the highlight moves, from row 0 to row 1.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].wParam, 0u);
    EXPECT_EQ(clicks[0].lParam, 0);
    EXPECT_EQ(clicks[1].wParam, 1u);
    EXPECT_EQ(clicks[1].lParam, 1);
    EXPECT_EQ(list_.GetItemState(0, LVIS_SELECTED), 0u);  // the check did not change
    EXPECT_NE(list_.GetItemState(1, LVIS_SELECTED), 0u);
    EXPECT_NE(list_.GetItemState(1, LVIS_FOCUSED), 0u);
    EXPECT_EQ(list_.GetItemState(0, LVIS_FOCUSED), 0u);
}

TEST_F(CheckListTest, HeaderBoxFollowsTheRowChecks) {
    list_.SetColumnWidth(0, 60);
    AddRows(2);
    // A press on the box flips the check. With one row of two checked the header still shows the
    // not-all image; it changes only when no unchecked row is left.
    Press(BoxOf(0));
    EXPECT_EQ(HeaderImage(), CCheckBoHeaderCtrlCl::kNotAllImage);
    Press(BoxOf(1));  // the last unchecked row
    EXPECT_TRUE(list_.AreAllChecked());
    EXPECT_EQ(HeaderImage(), CCheckBoHeaderCtrlCl::kAllImage);
    const auto clicks = parent_.Of(kClick);
    ASSERT_EQ(clicks.size(), 2u);
    // Row 1 was unchecked before this press, so the 1 is not its old state.
    EXPECT_EQ(clicks[1].lParam, 1);  // the box was hit
    Press(BoxOf(0));
    // Clearing the check leaves the row without the highlight as well.
    EXPECT_EQ(list_.GetItemState(0, LVIS_SELECTED | LVIS_FOCUSED), 0u);
    EXPECT_EQ(HeaderImage(), CCheckBoHeaderCtrlCl::kNotAllImage);
}

TEST_F(CheckListTest, HeaderBoxChecksAndClearsEveryRow) {
    list_.SetColumnWidth(0, 60);
    AddRows(3);
    ClickHeader(30);  // outside the leftmost 24 pixels
    EXPECT_EQ(HeaderImage(), CCheckBoHeaderCtrlCl::kNotAllImage);
    EXPECT_TRUE(parent_.Of(kCheckAll).empty());
    ClickHeader(10);
    EXPECT_EQ(HeaderImage(), CCheckBoHeaderCtrlCl::kAllImage);
    EXPECT_TRUE(list_.AreAllChecked());
    // The same box now works the other way, because every row is checked.
    ClickHeader(10);
    EXPECT_EQ(list_.GetItemState(2, LVIS_SELECTED), 0u);
    const auto all = parent_.Of(kCheckAll);
    // One message for each click on the box, with wParam 1 for checking all and 0 for clearing
    // all. The click at 30 added none.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].wParam, 1u);
    EXPECT_EQ(all[1].wParam, 0u);
}

// The header box acts on its own state, not on the rows: from the not-all image a click asks for
// check-all even with no row to apply it to, and the parent is told so with wParam 1.
TEST_F(CheckListTest, EmptyListHeaderClickSendsCheckAllWithNothingToChange) {
    list_.SetColumnWidth(0, 60);
    ClickHeader(10);
    const auto all = parent_.Of(kCheckAll);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].wParam, 1u);
    EXPECT_FALSE(list_.AreAllChecked());
}

TEST_F(CheckListTest, ClickBelowTheRowsClearsEverything) {
    list_.SetColumnWidth(0, 60);
    AddRows(2);
    Press(BoxOf(0));
    Press(BoxOf(1));
    ASSERT_EQ(HeaderImage(), CCheckBoHeaderCtrlCl::kAllImage);
    // Two rows of 24 pixels end far above y 250, and the list is 300 high, so this press hits the
    // list but no row. It drops checks, highlight and selection mark together, and the header
    // image has to follow.
    Press(CPoint(100, 250));
    EXPECT_EQ(list_.GetItemState(0, LVIS_SELECTED | LVIS_FOCUSED), 0u);
    EXPECT_EQ(list_.GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED), 0u);
    EXPECT_EQ(HeaderImage(), CCheckBoHeaderCtrlCl::kNotAllImage);
    EXPECT_EQ(list_.GetSelectionMark(), -1);
}

TEST_F(CheckListTest, RightClickSendsClickThenRightClickAndDoubleClickItsOwn) {
    list_.SetColumnWidth(0, 60);
    AddRows(2);
    parent_.received.clear();
    Press(TextOf(1), Qt::RightButton);
    std::vector<UINT> order;
    // The parent records everything it receives, so only the two messages of interest are put in
    // order. Both name row 1, and lParam is 0 because the row is not checked.
    for (const auto& r : parent_.received) {
        if (r.message == kClick || r.message == kRight) {
            order.push_back(r.message);
            EXPECT_EQ(r.wParam, 1u);
            EXPECT_EQ(r.lParam, 0);
        }
    }
    EXPECT_EQ(order, (std::vector<UINT>{kClick, kRight}));
    // Press and release alone do not make a double click, so the window message is sent straight
    // to the list. MAKELPARAM packs x into the low word and y into the high word.
    list_.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(TextOf(0).x, TextOf(0).y));
    const auto dbl = parent_.Of(kDouble);
    ASSERT_EQ(dbl.size(), 1u);
    EXPECT_EQ(dbl[0].wParam, 0u);
}

TEST_F(CheckListTest, ArrowKeysMoveTheHighlightWithinTheRows) {
    list_.SetColumnWidth(0, 60);
    AddRows(2);
    // This click puts the highlight on row 0, the starting point for the keys. The selection mark
    // moves along with the highlight, which is why the steps below can be read from it.
    Press(TextOf(0));
    list_.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(list_.GetSelectionMark(), 1);
    EXPECT_NE(list_.GetItemState(1, LVIS_FOCUSED), 0u);
    list_.SendMessage(WM_KEYDOWN, VK_DOWN, 1);  // last row: nothing
    EXPECT_EQ(list_.GetSelectionMark(), 1);
    list_.SendMessage(WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(list_.GetSelectionMark(), 0);
}

// Counts the rows it is asked to paint.
class CountingList : public CCheckBoxListCtrlCl {
public:
    // The base class still does the drawing, so the list paints as usual and only the calls are
    // counted.
    void DrawItem(LPDRAWITEMSTRUCT d) override {
        ++draws;
        CCheckBoxListCtrlCl::DrawItem(d);
    }
    int draws = 0;
};

TEST_F(ListTest, OnlyTheVisibleRowsOfAHundredThousandArePainted) {
    CountingList list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 400, 260), &parent_, 3));
    list.InsertCheckColumn();
    list.SetColumnWidth(0, 100);
    list.SetRowHeight(24);
    for (int i = 0; i < 100000; ++i) list.InsertItem(i, "");
    // 100 notches of 120 towards the user at three rows a notch give the top row 300. The total of
    // -12000 fits the signed 16 bits that the message has for it.
    list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -120 * 100), 0);
    EXPECT_EQ(list.GetTopIndex(), 300);
    // Painting caused by filling and scrolling does not count; only what the grab below asks for
    // does.
    list.draws = 0;
    uitest::Grab(list);
    // The lower bound guards against a list that paints nothing and would pass the upper one. The
    // extra row allowed above is the one cut off at the bottom edge, which a page count of whole
    // rows leaves out.
    EXPECT_GT(list.draws, 0);
    EXPECT_LE(list.draws, list.GetCountPerPage() + 1);
}

}  // namespace kv_listctrlcltest

namespace kv_listctrlcltest {

// Three 10 x 10 images as the playback plug-in's own resources: white, red, blue.
class ImageListTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        // The strip is written under its resource number in a bitmap folder, which is how the
        // module loaded from this folder comes to have a bitmap 600.
        QDir(dir_.path()).mkpath("bitmap");
        QImage strip(30, 10, QImage::Format_RGB32);
        strip.fill(QColor(255, 255, 255));
        QPainter p(&strip);
        p.fillRect(10, 0, 10, 10, QColor(255, 0, 0));
        p.fillRect(20, 0, 10, 10, QColor(0, 0, 255));
        // The painter must let go of the image before it is saved.
        p.end();
        strip.save(dir_.path() + "/bitmap/600.bmp", "BMP");
        module_ = LoadResourceModule(dir_.path().toStdString());
        // LoadImages below is given no module, so the package becomes the default resource handle
        // first. The old handle is kept for TearDown.
        previous_ = AfxGetResourceHandle();
        AfxSetResourceHandle(module_);
        ASSERT_TRUE(list_.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &parent_, 4));
        // Three images from a strip 30 pixels wide make 10 pixels each. The magenta passed here
        // occurs in none of them.
        list_.LoadImages(600, 3, RGB(255, 0, 255));
        list_.SetImageClickMessage(kImageClick);
        list_.SetRowHeight(20);
        list_.InsertColumn(0, "时间", LVCFMT_LEFT, 100, 0);
        list_.InsertColumn(1, "下载", LVCFMT_CENTER, 100, 1);
        list_.InsertItem(0, "08:00");
        list_.InsertItem(1, "09:00");
    }
    void TearDown() override {
        // The default handle is put back before the module is freed, so it does not name a module
        // that is gone.
        AfxSetResourceHandle(previous_);
        FreeResourceModule(module_);
        ListTest::TearDown();
    }
    static constexpr UINT kImageClick = WM_USER + 6000;
    QTemporaryDir dir_;
    HMODULE module_ = 0;
    HMODULE previous_ = 0;
    CImageListCtrlCl list_;
};

// Index 0 means no image, although the strip has one at that place. Of the three images only 1 and
// 2 can be shown, and 3 is past the end.
TEST_F(ImageListTest, CellsShowAnImageOnlyForIndexesFromOneBelowTheCount) {
    CRect r;
    for (const auto& c : {std::pair<int, bool>{0, false}, {1, true}, {2, true}, {3, false}}) {
        list_.SetItemImage(0, 1, c.first);
        EXPECT_EQ(list_.GetCellImageRect(0, 1, r), c.second) << c.first;
    }
    list_.SetItemImage(0, 1, 2);
    ASSERT_TRUE(list_.GetCellImageRect(0, 1, r));
    const QImage shot = uitest::Grab(list_);
    // Image 2 is the blue third of the strip. Five pixels in from the corner is the middle of its
    // 10 x 10 square, away from any edge.
    EXPECT_EQ(uitest::PixelAt(shot, r.left + 5, r.top + 5), RGB(0, 0, 255));
}

TEST_F(ImageListTest, ImageClickSendsRowAndColumnAndDoubleClickDoesNothing) {
    list_.SetItemImage(1, 1, 1);
    CRect r;
    ASSERT_TRUE(list_.GetCellImageRect(1, 1, r));
    // The press alone sends the message; the test never sends a release.
    Mouse(list_, QEvent::MouseButtonPress, r.left + 2, r.top + 2, Qt::LeftButton);
    const auto clicks = parent_.Of(kImageClick);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].wParam, 1u);
    EXPECT_EQ(clicks[0].lParam, 1);
    Mouse(list_, QEvent::MouseButtonPress, r.right + 20, r.top + 2, Qt::LeftButton);
    EXPECT_EQ(parent_.Of(kImageClick).size(), 1u);  // the cell's text area
    // Row -1 addresses every row. The selection is cleared first, so that anything the double
    // click selected would show.
    list_.SetItemState(-1, 0, LVIS_SELECTED);
    list_.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 30));
    EXPECT_EQ(list_.GetItemState(0, LVIS_SELECTED), 0u);
    EXPECT_EQ(parent_.Of(kImageClick).size(), 1u);
}

}  // namespace kv_listctrlcltest
