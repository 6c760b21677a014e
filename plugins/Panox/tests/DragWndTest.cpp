// The movable screen frame: its zones, its clip and its snapping as tables, and moves and
// resizes of real decoder screens on the wall canvas driven by mouse events as the operator
// makes them, against the business double.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Business/tests/support/FakeBusiness.h"
#include "Common/Domain/CopyText.h"
#include "Platform/Ui/Pointer.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/FontStatic.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/Wall/DecScreenWnd.h"
#include "plugins/Panox/Wall/DecSubScreenWnd.h"
#include "plugins/Panox/Wall/DlgDecScreenS.h"
#include "plugins/Panox/Wall/DlgVideoWallMgr.h"
#include "plugins/Panox/Wall/DragGeometry.h"
#include "plugins/Panox/Wall/ScreenWndTitle.h"
#include "plugins/Panox/tests/support/TestSkin.h"
#include "plugins/Panox/tests/support/WallRecords.h"
#include "plugins/Panox/tests/support/WallView.h"

namespace drag_wnd_test {

using panox::DragMode;

// The table gives the cursor for a point and which side of the pair it belongs to: 1 for right,
// top and the two upper corners, 0 for left, bottom and the two lower ones, -1 where there is no
// pair. At (2, 50) the point is on the left border; at (5, 5) it already counts as interior.
// Points outside the frame get the plain arrow.
TEST(DragGeometry, ZonesOfAFrame) {
    const RECT client{0, 0, 200, 100};
    struct Case {
        POINT at;
        int cursor;
        int first;
    };
    const Case cases[] = {
        {{2, 50}, IDC_SIZEWE, 0},    {{197, 50}, IDC_SIZEWE, 1},   {{100, 0}, IDC_SIZENS, 1},
        {{100, 96}, IDC_SIZENS, 0},  {{2, 2}, IDC_SIZENWSE, 1},    {{197, 97}, IDC_SIZENWSE, 0},
        {{197, 2}, IDC_SIZENESW, 1}, {{2, 97}, IDC_SIZENESW, 0},   {{100, 50}, IDC_SIZEALL, -1},
        {{5, 5}, IDC_SIZEALL, -1},   {{-1, 50}, IDC_ARROW, -1},    {{100, 101}, IDC_ARROW, -1},
    };
    for (const Case& c : cases) {
        const panox::CursorZone zone = panox::ZoneAt(client, c.at);
        EXPECT_EQ(zone.cursor, c.cursor) << c.at.x << "," << c.at.y;
        EXPECT_EQ(zone.firstOfPair, c.first) << c.at.x << "," << c.at.y;
    }
}

// The flag has to be read as the zones set it: for the horizontal cursor, false means the left
// edge and for the vertical one, true means the top. The arrow gives no mode whatever the flag
// says.
TEST(DragGeometry, ModesFollowTheCursorAndTheFirstOfPair) {
    EXPECT_EQ(panox::ModeOf(IDC_SIZEALL, false), DragMode::kMove);
    EXPECT_EQ(panox::ModeOf(IDC_SIZENWSE, true), DragMode::kTopLeft);
    EXPECT_EQ(panox::ModeOf(IDC_SIZENWSE, false), DragMode::kBottomRight);
    EXPECT_EQ(panox::ModeOf(IDC_SIZENESW, true), DragMode::kTopRight);
    EXPECT_EQ(panox::ModeOf(IDC_SIZENESW, false), DragMode::kBottomLeft);
    EXPECT_EQ(panox::ModeOf(IDC_SIZENS, true), DragMode::kTop);
    EXPECT_EQ(panox::ModeOf(IDC_SIZEWE, false), DragMode::kLeft);
    EXPECT_EQ(panox::ModeOf(IDC_ARROW, true), DragMode::kNone);
}

TEST(DragGeometry, TheClipKeepsTheWindowInsideAndAtLeastItsMinimum) {
    const RECT canvas{100, 100, 900, 500};
    const RECT window{200, 150, 400, 250};  // 200 x 100
    struct Case {
        DragMode mode;
        POINT at;
        RECT clip;
    };
    // The clip is for the pointer, so it depends on where the window was gripped, and its right
    // and bottom lie one past the last allowed point. Moving from (300, 200), 100 from either
    // side, the pointer may go from 100 + 100 = 200 to 900 - 100 = 800, hence 801. A top-left drag
    // leaves 30 pixels: 400 - 30 = 370, hence 371. Gripped one pixel inside the left edge, both
    // limits shift by one, to 101 and 372.
    const Case cases[] = {
        {DragMode::kMove, {300, 200}, {200, 150, 801, 451}},
        {DragMode::kBottomRight, {399, 249}, {229, 179, 900, 500}},
        {DragMode::kTopLeft, {200, 150}, {100, 100, 371, 221}},
        {DragMode::kLeft, {201, 200}, {101, 100, 372, 500}},
        {DragMode::kBottom, {300, 248}, {100, 178, 900, 499}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRect(panox::DragClipRect(c.mode, canvas, window, c.at, 30, 30)), CRect(c.clip))
            << static_cast<int>(c.mode);
}

TEST(DragGeometry, ALeftEdgeSnapsToACellWithinFivePixelsToItsRight) {
    // The cell's left edge at x = 100, its top inside the frame's span.
    const std::vector<RECT> cells{{100, 50, 300, 250}};
    struct Case {
        long left;
        long snapped;
    };
    // With the cell's edge at 100, distances of 3 and 5 snap and 6 does not, so the limit of five
    // is inclusive. At 97 the edge lies on the other side of the cell's edge and stays where it
    // is.
    const Case cases[] = {{103, 100}, {105, 100}, {106, 106}, {100, 100}, {97, 100}};
    for (const Case& c : cases) {
        const RECT frame{c.left, 20, c.left + 150, 120};
        EXPECT_EQ(panox::SnapFrame(DragMode::kLeft, frame, cells, {}).left, c.snapped) << c.left;
    }
}

// A move shifts the whole frame by the offset of one edge, so its size is kept: 2 to 398 becomes 0
// to 396, still 396 wide. Moving both edges to their neighbours would stretch it to 400.
TEST(DragGeometry, AMoveTakesTheNearerOfTwoEdgesAndTheLeftOnATie) {
    const std::vector<RECT> cells{{0, 0, 400, 200}, {400, 0, 800, 200}};
    // Left edge 2 right of 0, right edge 2 left of 400: the left one wins.
    EXPECT_EQ(CRect(panox::SnapFrame(DragMode::kMove, RECT{2, 40, 398, 140}, cells, {})),
              CRect(0, 40, 396, 140));
    // Left 4 off, right 1 off: the right one.
    EXPECT_EQ(CRect(panox::SnapFrame(DragMode::kMove, RECT{4, 40, 401, 140}, cells, {})),
              CRect(3, 40, 400, 140));
    // An exact left edge keeps the frame where it is across.
    EXPECT_EQ(CRect(panox::SnapFrame(DragMode::kMove, RECT{400, 40, 797, 140}, cells, {})),
              CRect(400, 40, 797, 140));
}

// Screens are matched by opposite sides: the frame's left edge goes to the other screen's right
// edge. In the second check the cell at 308 and the screen at 300 are both 4 away from 304, and
// the cell wins because it is searched first.
TEST(DragGeometry, OtherScreensOfferTheirFacingEdges) {
    const std::vector<RECT> others{{0, 0, 300, 300}};
    // The frame's left edge 4 right of the other screen's right edge.
    EXPECT_EQ(panox::SnapFrame(DragMode::kMove, RECT{304, 10, 504, 110}, {}, others).left, 300);
    // A cell found first at the same distance is kept.
    const std::vector<RECT> cells{{308, 0, 600, 200}};
    EXPECT_EQ(panox::SnapFrame(DragMode::kLeft, RECT{304, 10, 504, 110}, cells, others).left, 308);
    EXPECT_EQ(panox::SearchEdge(panox::FrameEdge::kLeft, RECT{304, 10, 504, 110}, {}, others).state,
              panox::SnapState::kNear);
}

// ---- real screens on a real canvas ----

class DragWndTest : public ::testing::Test {
protected:
    // Puts two channels on a wall of 2 x 2 monitors. ShowStrategy refers to them as chan-1 and
    // chan-2.
    void SetUp() override {
        UseSkin("Nocta");
        business_.MonitorWalls = {panox_test::WallRecord("wall-1", 1920, 1080, 2, 2)};
        for (int p = 1; p <= 2; ++p) {
            KvDOMAIN::DecOutChann c;
            CopyText(c.DecOutChannID, "chan-" + std::to_string(p));
            c.Name = p == 1 ? "左屏" : "右屏";
            c.MonitorWallID = "wall-1";
            c.WallInnerIndex = p;
            business_.DecOutChanns.push_back(c);
        }
    }
    void TearDown() override {
        // Frees the pointer in case a test ended in the middle of a drag and left it confined. The
        // view then goes before its host, and the skin last.
        ClipCursor(nullptr);
        if (view_ != nullptr) view_->DestroyWindow();
        view_.reset();
        host_.DestroyWindow();
        panox_test::ReleaseTestSkin(skin_);
    }
    void UseSkin(const char* name) { panox_test::SwitchTestSkin(skin_, name); }
    // A strategy of two outputs on a canvas of width x height: the left one over the top-left
    // cell with a 2 x 2 tour, the right one over the bottom-right cell; the left one selected.
    void ShowStrategy(int width, int height, int units, int unitsHigh) {
        // 28 is a margin of 14 on either side of the canvas, which is placed at (14, 14) below.
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, width + 28, height + 28)));
        host_.ShowWindow(SW_SHOW);
        ASSERT_NO_FATAL_FAILURE(
            panox_test::ShowWallView(view_, host_, width + 28, height + 28, &business_, &store_));
        KvDOMAIN::DecStrategy s;
        CopyText(s.DecStrategyID, "strategy-day");
        s.MonitorWallID = "wall-1";
        // The units are separate from the pixel size so that a test can make them differ. With 800
        // x 400 for both, one unit is one pixel; with 1920 units on 960 pixels, one pixel is two
        // units.
        s.MonitorWidth = units;
        s.MonitorHight = unitsHigh;
        KvDOMAIN::DecOutStrategy left, right;
        CopyText(left.DecOutStrategyID, "out-left");
        CopyText(left.DecOutChannID, "chan-1");
        left.MonitorWidth = units / 2;
        left.MonitorHight = unitsHigh / 2;
        KvDOMAIN::DecOutTour tour;
        CopyText(tour.DecOutTourId, "tour-left");
        for (int i = 1; i <= 4; ++i) {
            KvDOMAIN::DecDisStrategy display;
            CopyText(display.DecDisStrategyID, "dis-" + std::to_string(i));
            tour.DecDisStrategyList.push_back(display);
        }
        left.DecOutTourList = {tour};
        CopyText(right.DecOutStrategyID, "out-right");
        CopyText(right.DecOutChannID, "chan-2");
        // Starting at half the width and height puts this output over the bottom-right cell: (400,
        // 200) to (800, 400) for 800 x 400 units.
        right.MonitorLeft = units / 2;
        right.MonitorTop = unitsHigh / 2;
        right.MonitorWidth = units / 2;
        right.MonitorHight = unitsHigh / 2;
        // The left output is at index 0, which the test that reads the moved place back from the
        // store relies on.
        s.DecOutStrategyList = {left, right};
        view_->ShowStrategyOutput(store_.Put(s), "", "", "");
        view_->Canvas()->ShowWindow(SW_SHOW);
        view_->Canvas()->MoveWindow(14, 14, width, height);
        // The tests place screens by hand and compare exact rectangles, so the canvas has to be
        // done filling before they start.
        ASSERT_TRUE(uitest::WaitFor([this] { return !view_->Canvas()->Filling(); }));
        ASSERT_NE(Left(), nullptr);
        // A precondition for the drags: a screen that is not selected does not react to them.
        ASSERT_TRUE(Left()->IsActive());
    }
    CDecScreenWnd* Left() const { return view_->Canvas()->Screen("out-left"); }
    CDecScreenWnd* Right() const { return view_->Canvas()->Screen("out-right"); }
    // Canvas coordinates are the common ground of these tests: mouse points go in and screen
    // rectangles come out in them.
    CRect OnCanvas(CWnd& wnd) const {
        CRect r;
        wnd.GetWindowRect(&r);
        view_->Canvas()->ScreenToClient(&r);
        return r;
    }
    // A mouse event at a canvas point, delivered to the window as the pointer meets it.
    void Mouse(CWnd& wnd, QEvent::Type type, QPoint canvasPoint) {
        QWidget* w = wnd.GetQWidget();
        // The point is mapped through the screen anew for each event. The window being dragged
        // moves under the pointer, so a point converted once at the start would drift along with
        // it.
        const QPointF global = view_->Canvas()->GetQWidget()->mapToGlobal(QPointF(canvasPoint));
        kvtest::Mouse(w, type, w->mapFromGlobal(global).toPoint(), Qt::LeftButton,
                      held_ ? Qt::LeftButton : Qt::NoButton);
        // Remembered between calls, so the moves after a press carry the held button until the
        // release has been sent.
        if (type == QEvent::MouseButtonPress) held_ = true;
        if (type == QEvent::MouseButtonRelease) held_ = false;
    }
    // Hover, press, move in steps and release on one window.
    void Drag(CWnd& wnd, QPoint from, QPoint to, int steps = 4) {
        Mouse(wnd, QEvent::MouseMove, from);
        Mouse(wnd, QEvent::MouseButtonPress, from);
        // The last step lands exactly on the target. From x = 200 to 260 in four steps, the
        // pointer passes 215, 230, 245 and 260.
        for (int i = 1; i <= steps; ++i)
            Mouse(wnd, QEvent::MouseMove, from + (to - from) * i / steps);
        Mouse(wnd, QEvent::MouseButtonRelease, to);
    }
    // The arguments are the strategy id, the output id and the rectangle, so index 2 is the place.
    // There must have been a call already.
    HLV_DATA_TYPE::HLV_RECT LastPosition() const {
        return business_.LastCall("UpdateDecOutStrategyPos").Arg<HLV_DATA_TYPE::HLV_RECT>(2);
    }

    FakeBusiness business_;
    StrategyStore store_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgVideoWallMgr> view_;
    bool held_ = false;
};

TEST_F(DragWndTest, TheSelectedScreenShowsItsZonesTheOtherTheArrow) {
    ShowStrategy(800, 400, 800, 400);
    CDecScreenWnd& left = *Left();
    // Moves the screen away from the canvas corner. The points in the table are relative to the
    // screen and get (100, 100) added.
    left.MoveWindow(100, 100, 200, 100);
    struct Case {
        QPoint at;  // client point of the screen
        int cursor;
        bool first;
        Qt::CursorShape shape;
    };
    // The interior belongs to no pair, so the flag expected there is the same true as in the case
    // before it; the order of the cases matters.
    const Case cases[] = {
        {{2, 50}, IDC_SIZEWE, false, Qt::SizeHorCursor},
        {{2, 2}, IDC_SIZENWSE, true, Qt::SizeFDiagCursor},
        {{100, 50}, IDC_SIZEALL, true, Qt::SizeAllCursor},
    };
    for (const Case& c : cases) {
        Mouse(left, QEvent::MouseMove, QPoint(100, 100) + c.at);
        EXPECT_EQ(left.CurrentCursor(), c.cursor) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(left.FirstOfPair(), c.first) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(left.GetQWidget()->cursor().shape(), c.shape);
    }
    CDecScreenWnd& right = *Right();
    // (402, 300) is 2 pixels inside the left edge of the other screen, which would be a resizing
    // zone on a selected one.
    Mouse(right, QEvent::MouseMove, QPoint(402, 300));
    EXPECT_EQ(right.CurrentCursor(), IDC_ARROW);
    const CRect before = OnCanvas(right);
    Drag(right, QPoint(600, 300), QPoint(500, 250));
    EXPECT_EQ(OnCanvas(right), before) << "a screen that is not selected never moves";
    EXPECT_EQ(business_.CallCount("UpdateDecOutStrategyPos"), 0);
}

TEST_F(DragWndTest, AMovedScreenFollowsTheMouseSnapsToTheCellsAndReportsItsPlace) {
    ShowStrategy(800, 400, 800, 400);
    CDecScreenWnd& left = *Left();
    ASSERT_EQ(OnCanvas(left), CRect(0, 0, 400, 200));
    // Taken by its title, as the operator does.
    CFontStatic* name = left.Title()->NameText();
    ASSERT_NE(name, nullptr);
    // Gripped at (200, 10) with the screen at (0, 0), so its corner stays 200 left of and 10 above
    // the pointer: at (260, 60) that gives (60, 50).
    Mouse(*name, QEvent::MouseMove, QPoint(200, 10));
    Mouse(*name, QEvent::MouseButtonPress, QPoint(200, 10));
    Mouse(*name, QEvent::MouseMove, QPoint(260, 60));
    EXPECT_EQ(OnCanvas(left), CRect(60, 50, 460, 250)) << "the screen follows at once";
    // Let go 3 pixels short of the top-right cell across and 2 below it: both pairs of edges
    // are near, the left and the top win their ties.
    Mouse(*name, QEvent::MouseMove, QPoint(597, 12));
    // While the button is down the frame follows without snapping: 597 - 200 = 397 and 12 - 10 =
    // 2. Snapping waits for the release.
    EXPECT_EQ(OnCanvas(left), CRect(397, 2, 797, 202));
    Mouse(*name, QEvent::MouseButtonRelease, QPoint(597, 12));
    EXPECT_EQ(OnCanvas(left), CRect(400, 0, 800, 200));
    // One report for the whole drag, although the screen moved several times on the way.
    ASSERT_EQ(business_.CallCount("UpdateDecOutStrategyPos"), 1);
    const FakeCall call = business_.LastCall("UpdateDecOutStrategyPos");
    EXPECT_EQ(call.Arg<std::string>(0), "strategy-day");
    EXPECT_EQ(call.Arg<std::string>(1), "out-left");
    const HLV_DATA_TYPE::HLV_RECT r = LastPosition();
    EXPECT_EQ((std::vector<int>{r.Left, r.Top, r.Width, r.Height}),
              (std::vector<int>{400, 0, 400, 200}));
    // The store has to be updated as well as the business, or redrawing from the store would put
    // the screen back.
    EXPECT_EQ(store_.Find("strategy-day")->DecOutStrategyList[0].MonitorLeft, 400);
}

TEST_F(DragWndTest, ALeftEdgeReleasedNearACellEdgeSnapsToIt) {
    ShowStrategy(800, 400, 800, 400);
    CDecScreenWnd& left = *Left();
    // Its span holds the top of the bottom-right cell (400, 200)-(800, 400).
    struct Case {
        int release;  // where the left edge is let go
        int snapped;
    };
    for (const Case c : {Case{403, 400}, Case{405, 400}, Case{406, 406}}) {
        // Placed afresh for each case, because the one before moved the left edge. The span from
        // 150 to 250 contains the cell's top at 200.
        left.MoveWindow(420, 150, 200, 100);
        // Gripped 2 pixels inside the left edge, so the pointer is released 2 further right than
        // the edge should land. At 405 the edge is 5 away and snaps to 400; at 406 it stays.
        Drag(left, QPoint(422, 200), QPoint(c.release + 2, 200));
        EXPECT_EQ(OnCanvas(left).left, c.snapped) << c.release;
        EXPECT_EQ(OnCanvas(left).right, 620) << "a left-edge drag keeps the right edge";
        EXPECT_EQ(LastPosition().Left, c.snapped);
    }
}

TEST_F(DragWndTest, AReleaseWhereTheDragBeganSendsNothing) {
    ShowStrategy(800, 400, 800, 400);
    CDecScreenWnd& left = *Left();
    left.MoveWindow(100, 100, 200, 100);
    // A real move first, which takes the screen to (160, 120) and counts as one report. The second
    // drag goes out and back to its starting point, so the count has to stay at 1: what matters is
    // the place at release, not whether the screen moved in between.
    Drag(left, QPoint(200, 150), QPoint(260, 170));
    ASSERT_EQ(business_.CallCount("UpdateDecOutStrategyPos"), 1);
    Mouse(left, QEvent::MouseMove, QPoint(260, 170));
    Mouse(left, QEvent::MouseButtonPress, QPoint(260, 170));
    Mouse(left, QEvent::MouseMove, QPoint(300, 190));
    Mouse(left, QEvent::MouseMove, QPoint(260, 170));
    Mouse(left, QEvent::MouseButtonRelease, QPoint(260, 170));
    EXPECT_EQ(business_.CallCount("UpdateDecOutStrategyPos"), 1);
    EXPECT_FALSE(left.IsDragging());
}

TEST_F(DragWndTest, ACornerDragStopsAtTheMinimumAndAtTheCanvasBorder) {
    ShowStrategy(800, 400, 800, 400);
    CDecScreenWnd& left = *Left();
    left.MoveWindow(100, 100, 200, 100);
    // The bottom-right corner pulled far up and left: 30 x 30 is the least.
    Drag(left, QPoint(298, 198), QPoint(0, 0));
    // The fixed corner (100, 100) plus the minimum of 30 gives 130 both ways.
    EXPECT_EQ(OnCanvas(left), CRect(100, 100, 130, 130));
    // The top-left corner pulled out past the canvas: the border stops it.
    Drag(left, QPoint(101, 101), QPoint(-50, -80));
    // The opposite corner stays at (130, 130) while the dragged one stops at the canvas origin,
    // although the pointer was sent to (-50, -80).
    EXPECT_EQ(OnCanvas(left), CRect(0, 0, 130, 130));
}

TEST_F(DragWndTest, ADragOverTheCellsMovesTheScreenAsOverItself) {
    ShowStrategy(800, 400, 800, 400);
    CDecScreenWnd& left = *Left();
    CDecSubScreenWnd* cell = left.Cell(4);
    ASSERT_NE(cell, nullptr);
    const CRect c = OnCanvas(*cell);
    const CPoint centre = c.CenterPoint();
    const QPoint from(centre.x, centre.y);
    // The press and the moves go to the cell, and yet the whole screen has to follow. The offset
    // leaves no edge within five pixels of a cell edge, so no snapping alters the expected place.
    Drag(*cell, from, from + QPoint(100, 47));
    EXPECT_EQ(OnCanvas(left), CRect(100, 47, 500, 247));
}

// 1920 x 1080 units on 960 x 540 pixels: the reported place is twice the pixel place. The screen
// ends at (50, 100) with 480 x 270 pixels, reported as (100, 200) with 960 x 540 units.
TEST_F(DragWndTest, AHalfSizeCanvasReportsDoubledUnits) {
    ShowStrategy(960, 540, 1920, 1080);
    CDecScreenWnd& left = *Left();
    ASSERT_EQ(OnCanvas(left), CRect(0, 0, 480, 270));
    CFontStatic* name = left.Title()->NameText();
    Drag(*name, QPoint(100, 10), QPoint(150, 110));
    ASSERT_EQ(OnCanvas(left), CRect(50, 100, 530, 370));
    const HLV_DATA_TYPE::HLV_RECT r = LastPosition();
    EXPECT_EQ((std::vector<int>{r.Left, r.Top, r.Width, r.Height}),
              (std::vector<int>{100, 200, 960, 540}));
}

// The picture is taken between press and release, to catch the look of a running resize. The
// release follows before the windows are destroyed, so the drag is over and held_ is false again
// when the next skin starts.
TEST_F(DragWndTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        UseSkin(skin);
        ShowStrategy(800, 400, 800, 400);
        CDecScreenWnd& left = *Left();
        // Half-way through a resize of the bottom-right corner, the button still down.
        Mouse(left, QEvent::MouseMove, QPoint(398, 198));
        Mouse(left, QEvent::MouseButtonPress, QPoint(398, 198));
        Mouse(left, QEvent::MouseMove, QPoint(520, 290));
        const QString file =
            QString("%1/%2_videowall_screen_resize.png").arg(kittest::ScreenshotDir(), skin);
        EXPECT_TRUE(kittest::Shot(*view_).save(file)) << skin;
        Mouse(left, QEvent::MouseButtonRelease, QPoint(520, 290));
        view_->DestroyWindow();
        view_.reset();
        host_.DestroyWindow();
    }
}

}  // namespace drag_wnd_test
