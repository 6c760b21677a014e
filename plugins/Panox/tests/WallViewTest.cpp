// The wall view, its canvas, the decoder screens and their cells on the offscreen platform,
// against the business double: where they sit, what they paint, and a click on a real cell
// going up to the tree.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Business/tests/support/FakeBusiness.h"
#include "Common/Domain/CopyText.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/Wall/DecScreenWnd.h"
#include "plugins/Panox/Wall/DecSubScreenWnd.h"
#include "plugins/Panox/Wall/DlgDecScreenS.h"
#include "plugins/Panox/Wall/DlgVideoWallMgr.h"
#include "plugins/Panox/Wall/ScreenWndTitle.h"
#include "plugins/Panox/Wall/WallCellRecord.h"
#include "plugins/Panox/tests/support/TestSkin.h"
#include "plugins/Panox/tests/support/WallRecords.h"
#include "plugins/Panox/tests/support/WallView.h"

namespace wall_view_test {

using panox_test::WallRecord;

// Puts a channel on "wall-1". The position fills both indexes, so a screen's wall position can be
// told from its channel's number.
KvDOMAIN::DecOutChann Channel(const std::string& id, const char* name, int position) {
    KvDOMAIN::DecOutChann c;
    CopyText(c.DecOutChannID, id);
    c.Name = name;
    c.MonitorWallID = "wall-1";
    c.WallInnerIndex = position;
    c.ChannIndex = position;
    return c;
}

// A tour of n display windows, each showing one camera.
KvDOMAIN::DecOutTour Tour(const std::string& id, int n) {
    // The display ids count from 1, as the cells do: cell 2 of "tour-left" shows "tour-left-dis2".
    KvDOMAIN::DecOutTour tour;
    CopyText(tour.DecOutTourId, id);
    for (int i = 1; i <= n; ++i) {
        KvDOMAIN::DecDisStrategy display;
        CopyText(display.DecDisStrategyID, id + "-dis" + std::to_string(i));
        tour.DecDisStrategyList.push_back(display);
    }
    return tour;
}

// The place and size keep their defaults; a test that needs them sets them on the result.
KvDOMAIN::DecOutStrategy Output(const std::string& id, const std::string& channel,
                                std::vector<KvDOMAIN::DecOutTour> tours = {}) {
    KvDOMAIN::DecOutStrategy o;
    CopyText(o.DecOutStrategyID, id);
    CopyText(o.DecOutChannID, channel);
    o.DecOutTourList = std::move(tours);
    return o;
}

// Runs the real view in a host window, with the walls, channels and cameras coming from the
// business double and the strategies from a store the test fills. A test calls MakeView first,
// then shows a wall or a strategy, and looks at the canvas.
class WallViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseSkin("Nocta");
        // The last three walls have their grid's own proportions, 4 x 1 for example, so their
        // monitors are square. "wall-9x8" has 72 monitors, more than a wall may have.
        business_.MonitorWalls = {
            WallRecord("wall-1", 1920, 1080, 2, 2), WallRecord("wall-4x1", 4, 1, 4, 1),
            WallRecord("wall-3x2", 3, 2, 3, 2), WallRecord("wall-9x8", 9, 8, 9, 8)};
        // Ten channels on a wall of four monitors, so that a test can use positions beyond its 2 x
        // 2 cells.
        for (int p = 1; p <= 10; ++p)
            business_.DecOutChanns.push_back(
                Channel("chan-" + std::to_string(p), p == 1 ? "左屏" : "右屏", p));
    }
    void TearDown() override {
        // The view goes before the host it was shown in, and the skin is released last, once no
        // window is left to paint with it. A test that never made a view has none to destroy.
        if (view_ != nullptr) view_->DestroyWindow();
        view_.reset();
        host_.DestroyWindow();
        panox_test::ReleaseTestSkin(skin_);
    }
    void UseSkin(const char* name) { panox_test::SwitchTestSkin(skin_, name); }
    void MakeView(int width, int height) {
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, width, height)));
        host_.ShowWindow(SW_SHOW);
        // A failed assertion inside a helper only leaves that helper; this wrapper makes it end
        // MakeView too, before the view is used.
        ASSERT_NO_FATAL_FAILURE(
            panox_test::ShowWallView(view_, host_, width, height, &business_, &store_));
        ASSERT_TRUE(view_->CanvasHasWindow());
        view_->Canvas()->ShowWindow(SW_SHOW);  // as the opened page shows it
    }
    CDlgDecScreenS& Canvas() { return *view_->Canvas(); }
    // Single turns of the event loop until done holds; false after a hundred.
    static bool TurnsUntil(const std::function<bool()>& done) {
        // The condition is checked before each turn, so if it already holds no event is processed,
        // and the loop stops on the very turn that fulfils it.
        for (int turn = 0; turn < 100 && !done(); ++turn) QCoreApplication::processEvents();
        return done();
    }
    // The child's outer rectangle in the parent's client coordinates, the ones MoveWindow takes.
    static CRect In(CWnd& child, CWnd& parent) {
        CRect r;
        child.GetWindowRect(&r);
        parent.ScreenToClient(&r);
        return r;
    }
    // A 2 x 2 wall's strategy: the left half one output of a 2 x 2 tour, the right half another.
    KvDOMAIN::DecStrategy& TwoHalves() {
        KvDOMAIN::DecStrategy s;
        CopyText(s.DecStrategyID, "strategy-day");
        CopyText(s.Name, "白班策略");
        s.MonitorWallID = "wall-1";
        s.MonitorWidth = 1920;
        s.MonitorHight = 1080;
        // Its left and top stay at their defaults, and its four displays make a 2 x 2 split. The
        // right half has one display and so one cell.
        KvDOMAIN::DecOutStrategy left = Output("out-left", "chan-1", {Tour("tour-left", 4)});
        left.MonitorWidth = 960;
        left.MonitorHight = 1080;
        KvDOMAIN::DecOutStrategy right = Output("out-right", "chan-2", {Tour("tour-right", 1)});
        right.MonitorLeft = 960;
        right.MonitorWidth = 960;
        right.MonitorHight = 1080;
        s.DecOutStrategyList = {left, right};
        // The reference is to the store's record, not to the local s, and it must not be used once
        // the strategy is removed.
        return store_.Put(s);
    }
    static void Click(CWnd& wnd, QPoint at) { kvtest::Click(wnd, at); }

    FakeBusiness business_;
    StrategyStore store_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    // Declared last and so destroyed first, before the store and the business it was given
    // pointers to.
    std::unique_ptr<CDlgVideoWallMgr> view_;
};

TEST_F(WallViewTest, TheCanvasTakesTheWallsProportionsInsideTheFrame) {
    MakeView(1000, 600);
    EXPECT_EQ(In(Canvas(), *view_), CRect(0, 0, 0, 0));  // no wall yet
    view_->ShowMonitorWall("wall-4x1");
    // 1000 - 2 * 14 is 972 wide; a 4:1 wall is then 243 high, centred at 178.
    EXPECT_EQ(In(Canvas(), *view_), CRect(14, 178, 986, 421));
    EXPECT_TRUE(Canvas().IsWindowVisible());
    std::vector<RECT> cells;
    Canvas().GetCellRects(cells);
    EXPECT_EQ(cells.size(), 4u);
}

TEST_F(WallViewTest, WallCellsOnTheCanvasAndTheirGround) {
    MakeView(1028, 629);
    view_->ShowMonitorWall("wall-3x2");
    // Left alone the canvas would keep the wall's 3:2 shape. Placed by hand at 1000 x 601, it
    // leaves a remainder in both directions for the last column and row to take.
    Canvas().MoveWindow(14, 14, 1000, 601);
    std::vector<RECT> cells;
    Canvas().GetCellRects(cells);
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(CRect(cells[0]), CRect(0, 0, 333, 300));
    EXPECT_EQ(CRect(cells[2]), CRect(666, 0, 1000, 300));
    EXPECT_EQ(CRect(cells[5]), CRect(666, 300, 1000, 601));
    // The first pixel lies well inside the first cell. The second is at x = 332, the last column
    // of that cell, since its right edge, 333, is exclusive.
    const QImage shot = kittest::Shot(Canvas());
    EXPECT_EQ(shot.pixelColor(100, 100), QColor(91, 89, 89));
    EXPECT_EQ(shot.pixelColor(332, 100), QColor(0, 0, 0));  // the first cell's right edge
    view_->ShowMonitorWall("wall-9x8");
    // The list still holds the six cells of the wall before, so this also checks that GetCellRects
    // clears what it is given.
    Canvas().GetCellRects(cells);
    EXPECT_TRUE(cells.empty());
}

TEST_F(WallViewTest, EachWallCellIsOutlinedAPixelInsideItsEdges) {
    MakeView(1000, 628);
    for (const char* wall : {"wall-3x2", "wall-1", "wall-4x1"}) {
        view_->ShowMonitorWall(wall);
        std::vector<RECT> cells;
        Canvas().GetCellRects(cells);
        ASSERT_FALSE(cells.empty()) << wall;
        const QImage shot = kittest::Shot(Canvas());
        int wrong = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                // A pixel is an edge if it is on the outermost line of the cell that contains it.
                // Right and bottom are exclusive, hence the - 1. Two neighbours each draw their
                // own line, so the black between them is two pixels wide.
                bool edge = false;
                for (const RECT& r : cells) {
                    const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                    edge = edge || (inside && (x == r.left || x == r.right - 1 || y == r.top ||
                                               y == r.bottom - 1));
                }
                const QColor want = edge ? QColor(0, 0, 0) : QColor(91, 89, 89);
                // Mismatches are counted, so a broken outline gives one failure for each wall and
                // not one for each pixel.
                if (shot.pixelColor(x, y) != want) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << wall;
    }
}

TEST_F(WallViewTest, ASelectedStrategyDrawsItsScreensWithTheirTitles) {
    MakeView(1000, 600);
    KvDOMAIN::DecStrategy& day = TwoHalves();
    view_->ShowStrategyOutput(day, "", "", "");
    ASSERT_EQ(Canvas().StrategyId(), "strategy-day");
    // No turn of the event loop has run since the strategy was shown, when the canvas has no
    // screens yet. Asking for a screen by its output's id therefore has to make it at once.
    CDecScreenWnd* left = Canvas().Screen("out-left");
    CDecScreenWnd* right = Canvas().Screen("out-right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    CRect canvas;
    Canvas().GetClientRect(&canvas);
    // The output covers 960 of the strategy's 1920 units across and all 1080 down, which is the
    // left half of the canvas at any size.
    EXPECT_EQ(In(*left, Canvas()), CRect(0, 0, canvas.Width() / 2, canvas.Height()));
    // The title and the wall position come from the output's channel, "chan-1", looked up in the
    // business.
    EXPECT_EQ(left->Title()->TitleText(), "左屏");
    EXPECT_EQ(left->WallPosition(), 1);
    // An empty output id on a new strategy selects wall position 1.
    EXPECT_EQ(Canvas().SelectedPosition(), 1);
    EXPECT_TRUE(left->IsSelected());
    EXPECT_FALSE(right->IsSelected());
    EXPECT_EQ(left->CellCount(), 4);
    EXPECT_EQ(right->CellCount(), 1);
}

TEST_F(WallViewTest, FiveOutputsOnATwoByTwoWallAreFittedToAThreeByThreeGrid) {
    MakeView(914, 628);  // a 2 x 2 wall of 1920 x 1080 there: a canvas of 886 x 498
    view_->ShowMonitorWall("wall-1");
    KvDOMAIN::DecStrategy s;
    CopyText(s.DecStrategyID, "five");
    s.MonitorWallID = "wall-1";
    // Five outputs on four monitors call for a grid of side 3. Positions 1, 2, 5 and 9 fall on it
    // and 10 lies beyond its nine cells.
    for (int p : {1, 2, 5, 9, 10}) {
        KvDOMAIN::DecOutStrategy o =
            Output("out-" + std::to_string(p), "chan-" + std::to_string(p));
        // A marker: an output that is fitted to the grid loses the 7, one that is left alone keeps
        // it.
        o.MonitorLeft = 7;
        s.DecOutStrategyList.push_back(o);
    }
    KvDOMAIN::DecStrategy& stored = store_.Put(s);
    // A canvas of 900 x 600 divides evenly by 3, into cells of 300 x 200.
    Canvas().MoveWindow(0, 0, 900, 600);
    Canvas().LoadStrategy(stored);
    // The strategy takes over the canvas's size as its own units, so the places stored below equal
    // pixels.
    EXPECT_EQ(stored.MonitorWidth, 900);
    EXPECT_EQ(stored.MonitorHight, 600);
    // The argument is the index in the output list, not the wall position: index 2 is position 5,
    // the middle of the grid, and index 3 is position 9.
    auto rect = [&stored](size_t i) {
        const KvDOMAIN::DecOutStrategy& o = stored.DecOutStrategyList[i];
        return CRect(o.MonitorLeft, o.MonitorTop, o.MonitorLeft + o.MonitorWidth,
                     o.MonitorTop + o.MonitorHight);
    };
    EXPECT_EQ(rect(0), CRect(0, 0, 300, 200));
    EXPECT_EQ(rect(1), CRect(300, 0, 600, 200));
    EXPECT_EQ(rect(2), CRect(300, 200, 600, 400));
    EXPECT_EQ(rect(3), CRect(600, 400, 900, 600));
    EXPECT_EQ(stored.DecOutStrategyList[4].MonitorLeft, 7);  // position 10 keeps its place
    EXPECT_EQ(In(*Canvas().Screen("out-9"), Canvas()), CRect(600, 400, 900, 600));
}

TEST_F(WallViewTest, AStrategyThatWentEmptiesTheCanvas) {
    MakeView(1000, 600);
    KvDOMAIN::DecStrategy& day = TwoHalves();
    view_->ShowStrategyOutput(day, "", "", "");
    // Screens are made over several turns, so the test waits for both of them; otherwise the count
    // of 0 below could merely mean that none had been made yet.
    ASSERT_TRUE(uitest::WaitFor([&] { return !Canvas().Filling(); }));
    ASSERT_EQ(Canvas().ScreenCount(), 2u);
    // day refers to the store's record, which Remove takes away, so the strategy is copied first.
    KvDOMAIN::DecStrategy copy = day;
    store_.Remove("strategy-day");
    Canvas().LoadStrategy(copy);
    EXPECT_EQ(Canvas().ScreenCount(), 0u);
    // Nothing is written into what is gone, nor asked of the platform.
    Canvas().UpdateScreenPosition(1, 0, 0, 10, 10);
    EXPECT_EQ(business_.CallCount("UpdateDecOutStrategyPos"), 0);
}

TEST_F(WallViewTest, AMovedScreenIsStoredInStrategyUnits) {
    MakeView(1000, 600);
    KvDOMAIN::DecStrategy& day = TwoHalves();
    view_->ShowStrategyOutput(day, "", "", "");
    // Half the strategy's 1920 x 1080 in each direction, so a pixel is worth two units.
    Canvas().MoveWindow(0, 0, 960, 540);
    // The arguments are the wall position and the four edges in pixels. What is stored is left,
    // top, width and height: the width is (400 - 100) * 2 = 600.
    Canvas().UpdateScreenPosition(2, 100, 50, 400, 250);
    // A reference, so the check after the second move sees the record as it is then.
    const KvDOMAIN::DecOutStrategy& right = store_.Find("strategy-day")->DecOutStrategyList[1];
    EXPECT_EQ(std::vector<int>(
                  {right.MonitorLeft, right.MonitorTop, right.MonitorWidth, right.MonitorHight}),
              std::vector<int>({200, 100, 600, 400}));
    ASSERT_EQ(business_.CallCount("UpdateDecOutStrategyPos"), 1);
    // A canvas without a size stores nothing.
    Canvas().MoveWindow(0, 0, 0, 540);
    Canvas().UpdateScreenPosition(2, 1, 1, 5, 5);
    EXPECT_EQ(right.MonitorLeft, 200);
    EXPECT_EQ(business_.CallCount("UpdateDecOutStrategyPos"), 1);
}

TEST_F(WallViewTest, AScreenSplitTwoByTwoPlacesItsTitleAndCells) {
    MakeView(1000, 600);
    // Created straight on the view, without canvas or strategy, so that its size is exactly the
    // 300 x 200 the expected numbers are worked out for.
    CDecScreenWnd screen;
    ASSERT_TRUE(screen.CreateScreen(view_.get(), 21000, CRect(0, 0, 300, 200)));
    screen.MoveWindow(0, 0, 300, 200);
    screen.ShowOutput(Output("out", "chan-1", {Tour("t", 4)}), "t", "", true);
    ASSERT_EQ(screen.SplitMode(), 2);
    // Under the title and inside the border, the area from (1, 21) to (299, 199) is halved at 150
    // and 110, and each cell window lies one pixel inside its quarter.
    const CRect expected[] = {
        {2, 22, 149, 109}, {151, 22, 298, 109}, {2, 111, 149, 198}, {151, 111, 298, 198}};
    for (int n = 1; n <= 4; ++n) {
        ASSERT_NE(screen.Cell(n), nullptr) << n;
        EXPECT_EQ(In(*screen.Cell(n), screen), expected[n - 1]) << n;
    }
    EXPECT_EQ(In(*screen.Title(), screen), CRect(1, 1, 299, 21));
    // No display was named, so the first cell is the selected one.
    EXPECT_EQ(screen.SelectedCell(), 1);
    // Destroyed here, while the view it was created on still exists.
    screen.DestroyWindow();
}

TEST_F(WallViewTest, EachCellIsFramedJustOutsideItTheChosenOneInTheMarkedColour) {
    MakeView(1000, 600);
    DialogStyle style;
    // The expected background is read from the skin, so the test does not depend on one skin's
    // colours.
    SkinXml::GetInstance()->GetDialogStyle("Function", "DecodeWall", "DlgScreenWnd", style);
    const QRgb body =
        QColor(style.bodyColor.red, style.bodyColor.green, style.bodyColor.blue).rgb();
    // Splits of side 1, 2, 2, 3 and 4. Three displays leave a quarter of the grid without a cell,
    // where only the body colour may show.
    for (int displays : {1, 3, 4, 9, 16}) {
        CDecScreenWnd screen;
        ASSERT_TRUE(screen.CreateScreen(view_.get(), 21000, CRect(0, 0, 300, 200)));
        screen.MoveWindow(0, 0, 300, 200);
        // The second cell where there is one, so that a frame always drawn around the first would
        // be noticed.
        const int chosen = displays == 1 ? 1 : 2;
        screen.ShowOutput(Output("out", "chan-1", {Tour("t", displays)}), "t",
                          "t-dis" + std::to_string(chosen), true);
        ASSERT_EQ(screen.SelectedCell(), chosen) << displays;
        std::vector<CRect> cells;
        for (int n = 1; n <= displays; ++n) cells.push_back(In(*screen.Cell(n), screen));
        const QImage shot = kittest::Shot(screen);
        // COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the colour is
        // rebuilt from its components.
        auto rgb = [](COLORREF c) {
            return QColor(GetRValue(c), GetGValue(c), GetBValue(c)).rgb();
        };
        int wrong = 0;
        // Only the area under the title and inside the screen's one-pixel border is compared.
        for (int y = 21; y < 199; ++y) {
            for (int x = 1; x < 299; ++x) {
                int ring = 0;  // the cell whose frame the pixel is on
                bool inside = false;
                for (int n = 1; n <= displays; ++n) {
                    const CRect& c = cells[n - 1];
                    inside = inside || (x >= c.left && x < c.right && y >= c.top && y < c.bottom);
                    // The frame is the line just outside the cell: left - 1 and top - 1, but right
                    // and bottom themselves, since those are exclusive. In a 2 x 2 split the first
                    // cell ends at 149 and the second starts at 151, so column 149 is the first
                    // one's frame and 150 the second one's, and neither draws over the other.
                    if (x >= c.left - 1 && x <= c.right && y >= c.top - 1 && y <= c.bottom &&
                        (x == c.left - 1 || x == c.right || y == c.top - 1 || y == c.bottom))
                        ring = n;
                }
                // What a cell paints inside itself is not this test's concern.
                if (inside) continue;
                const QRgb want = ring == 0        ? body
                                  : ring == chosen ? rgb(screen.SelectedBorderColour())
                                                   : rgb(screen.BorderColour());
                if (shot.pixelColor(x, y).rgb() != want) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << displays;
        screen.DestroyWindow();
    }
}

TEST_F(WallViewTest, ThreeDisplayWindowsLeaveNoMonitorInTheFourthQuarter) {
    MakeView(1000, 600);
    CDecScreenWnd screen;
    ASSERT_TRUE(screen.CreateScreen(view_.get(), 21000, CRect(0, 0, 300, 200)));
    screen.MoveWindow(0, 0, 300, 200);
    // Three displays still need a 2 x 2 split, so the split says 2 while only three cells exist.
    screen.ShowOutput(Output("out", "chan-1", {Tour("t", 3)}), "t", "", false);
    EXPECT_EQ(screen.SplitMode(), 2);
    EXPECT_EQ(screen.CellCount(), 3);
    EXPECT_EQ(screen.Cell(4), nullptr);
    const QImage shot = kittest::Shot(screen);
    DialogStyle style;
    SkinXml::GetInstance()->GetDialogStyle("Function", "DecodeWall", "DlgScreenWnd", style);
    // The fourth quarter shows the screen's own body, with the text centred across it all.
    EXPECT_EQ(shot.pixelColor(290, 190).rgb(),
              QColor(style.bodyColor.red, style.bodyColor.green, style.bodyColor.blue).rgb());
    EXPECT_NE(shot.pixelColor(75, 65).rgb(), shot.pixelColor(290, 190).rgb());
    screen.DestroyWindow();
}

TEST_F(WallViewTest, ACellClickReachesTheTreeOnceWithItsIds) {
    MakeView(1000, 600);
    // Stands in for the strategy tree: a bare window that keeps the messages sent to it.
    uitest::RecordingWnd tree;
    ASSERT_TRUE(tree.CreatePopup(CRect(0, 0, 10, 10)));
    std::vector<WallCellRecord> seen;
    tree.onMessage = [&seen](UINT message, WPARAM, LPARAM lParam) {
        if (message != panox::WM_WALL_SELECTION) return;
        // The message carries a pointer to a record, and whoever receives it has to free it. The
        // unique_ptr does so once the copy is made.
        std::unique_ptr<WallCellRecord> record(panox::RecordOf(lParam));  // the tree's now
        if (record != nullptr) seen.push_back(*record);
    };
    view_->SetSelectionTarget(tree.GetSafeHwnd());
    KvDOMAIN::DecStrategy& day = TwoHalves();
    view_->ShowStrategyOutput(day, "out-left", "tour-left", "");
    // Cell numbers start at 1, so this is the display "tour-left-dis2".
    CDecSubScreenWnd* cell = Canvas().Screen("out-left")->Cell(2);
    ASSERT_NE(cell, nullptr);
    Click(*cell, QPoint(5, 5));
    ASSERT_EQ(tree.Of(panox::WM_WALL_SELECTION).size(), 1u);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].MonitorWallID, "wall-1");
    EXPECT_EQ(seen[0].DecStrategyID, "strategy-day");
    EXPECT_EQ(seen[0].DecOutStrategyID, "out-left");
    EXPECT_EQ(seen[0].DecOutTourId, "tour-left");
    EXPECT_EQ(seen[0].DecDisStrategyID, "tour-left-dis2");
    // The displays made by Tour have no camera tour, so there is no id to report.
    EXPECT_EQ(seen[0].DecDisTourID, "");
    // The click also moves the selection on the screen itself, from the first cell to the second.
    EXPECT_EQ(Canvas().Screen("out-left")->SelectedCell(), 2);
    tree.DestroyWindow();
}

TEST_F(WallViewTest, SyncMarksReachOnlyTheWallAndStrategyOnShow) {
    MakeView(1000, 600);
    KvDOMAIN::Camera camera;
    camera.Name = "东门入口";
    business_.Cameras["cam-1"] = camera;
    KvDOMAIN::DecStrategy& day = TwoHalves();
    view_->ShowStrategyOutput(day, "out-left", "tour-left", "");
    CDecSubScreenWnd* cell = Canvas().Screen("out-left")->Cell(1);
    ASSERT_NE(cell, nullptr);
    // Every id but the wall's belongs to the strategy on show, so the wall's alone has to keep the
    // camera out.
    view_->ShowDisplayCamera("wall-other", "strategy-day", "out-left", "tour-left",
                             "tour-left-dis1", "dt-1", "cam-1");
    EXPECT_EQ(cell->GetText(), "");
    view_->ShowDisplayCamera("wall-1", "strategy-day", "out-left", "tour-left", "tour-left-dis1",
                             "dt-1", "cam-1");
    // The text is the camera's name, looked up in the business by the id "cam-1".
    EXPECT_EQ(cell->GetText(), "东门入口");
    EXPECT_EQ(cell->CaptionColour(), cell->ActiveColour());
    // Takes no display id: it applies to the whole tour, and clears the cell's text and camera
    // tour as well as its colour.
    view_->SetTourCellsIdle("wall-1", "strategy-day", "out-left", "tour-left");
    EXPECT_EQ(cell->GetText(), "");
    EXPECT_EQ(cell->CaptionColour(), cell->IdleColour());
    EXPECT_EQ(cell->DisTourId(), "");
}

// A strategy of the whole 2 x 2 wall, one output per monitor, each a 2 x 2 tour.
KvDOMAIN::DecStrategy FourMonitors() {
    KvDOMAIN::DecStrategy s;
    CopyText(s.DecStrategyID, "strategy-four");
    s.MonitorWallID = "wall-1";
    s.MonitorWidth = 1920;
    s.MonitorHight = 1080;
    for (int p = 1; p <= 4; ++p) {
        const std::string n = std::to_string(p);
        KvDOMAIN::DecOutStrategy o = Output("out-" + n, "chan-" + n, {Tour("tour-" + n, 4)});
        // Positions run row by row: p = 3 gives column 0 and row 1, so left 0 and top 540.
        o.MonitorLeft = (p - 1) % 2 * 960;
        o.MonitorTop = (p - 1) / 2 * 540;
        o.MonitorWidth = 960;
        o.MonitorHight = 540;
        s.DecOutStrategyList.push_back(o);
    }
    return s;
}

// The four-monitor strategy on show with its first screen made and the rest still to come,
// camera "cam-1" named in the business.
class WallLayoutTest : public WallViewTest {
protected:
    void StartFourMonitorLayout() {
        MakeView(1000, 600);
        KvDOMAIN::Camera camera;
        camera.Name = "东门入口";
        business_.Cameras["cam-1"] = camera;
        view_->ShowStrategyOutput(store_.Put(FourMonitors()), "", "", "");
        // Stops on the turn that brings the first screen. The exact count after it makes sure that
        // three are still to come, which the tests of this fixture rely on.
        ASSERT_TRUE(TurnsUntil([&] { return Canvas().ScreenCount() >= 1; }));
        ASSERT_EQ(Canvas().ScreenCount(), 1u);
    }
};

TEST_F(WallViewTest, AStrategyIsLaidOutAScreenATurnInTheOrderOfItsOutputs) {
    MakeView(1000, 600);
    view_->ShowStrategyOutput(store_.Put(FourMonitors()), "", "", "");
    // Showing a strategy only starts the layout; the screens come with the turns of the event
    // loop.
    EXPECT_EQ(Canvas().ScreenCount(), 0u);
    int turns = 0;
    // The limit ends the test if the layout never finishes.
    while (Canvas().Filling() && turns < 100) {
        const size_t before = Canvas().ScreenCount();
        QCoreApplication::processEvents();
        // A turn may bring no screen, but never more than one, so four screens take at least four
        // turns.
        EXPECT_LE(Canvas().ScreenCount(), before + 1);
        ++turns;
    }
    ASSERT_FALSE(Canvas().Filling());
    EXPECT_GE(turns, 4);
    // Made in order: each later one lies above the ones before, with its place and its cells.
    const QObjectList children = Canvas().GetQWidget()->children();
    std::vector<QObject*> order;
    for (int p = 1; p <= 4; ++p) {
        CDecScreenWnd* screen = Canvas().Screen("out-" + std::to_string(p));
        ASSERT_NE(screen, nullptr);
        order.push_back(screen->GetQWidget());
        EXPECT_EQ(screen->CellCount(), 4);
        // No output was named when the strategy was shown, so position 1 is the selected one.
        EXPECT_EQ(screen->IsSelected(), p == 1);
    }
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(children.indexOf(order[i - 1]), children.indexOf(order[i]));
    CRect canvas;
    Canvas().GetClientRect(&canvas);
    EXPECT_EQ(In(*Canvas().Screen("out-4"), Canvas()),
              CRect(canvas.Width() / 2, canvas.Height() / 2, canvas.Width(), canvas.Height()));
}

// What each screen and cell of the wall meets while a strategy is laid out.
class WallWindowEvents : public QObject {
public:
    // Counted for each window: how often it was shown, its geometry at the latest show, and the
    // moves and resizes that came after the first.
    struct Seen {
        int shows = 0;
        int movesAfterShow = 0;
        QRect atShow;
    };
    // Installed on the application, it sees the events of every object and picks out screens and
    // cells by the class of their window. A widget without a CWnd gives null, which both casts
    // turn into null. It returns false on each path, so the events go on to their receivers.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        CWnd* wnd = widget != nullptr ? CWnd::FromWidget(widget) : nullptr;
        if (dynamic_cast<CDecScreenWnd*>(wnd) == nullptr &&
            dynamic_cast<CDecSubScreenWnd*>(wnd) == nullptr)
            return false;
        Seen& seen = seen_[widget];
        if (event->type() == QEvent::Show) {
            ++seen.shows;
            seen.atShow = widget->geometry();
        } else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
                   seen.shows > 0) {
            ++seen.movesAfterShow;
        }
        return false;
    }
    // A window that met no event gets an entry of zeros here, so the test fails on its count of
    // shows.
    const Seen& Of(CWnd& wnd) { return seen_[wnd.GetQWidget()]; }

private:
    std::map<QWidget*, Seen> seen_;
};

TEST_F(WallViewTest, EachScreenAndCellIsShownOnceAlreadyInItsPlace) {
    MakeView(1000, 600);
    WallWindowEvents events;
    // Installed before the strategy is shown, so that the first screen's events are not missed.
    QCoreApplication::instance()->installEventFilter(&events);
    view_->ShowStrategyOutput(store_.Put(FourMonitors()), "", "", "");
    // The result is kept and asserted only after the filter is removed: an assertion that returned
    // earlier would destroy events while it was still installed.
    const bool filled = uitest::WaitFor([&] { return !Canvas().Filling(); });
    // One more turn, to catch a move that follows the end of the layout.
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&events);
    ASSERT_TRUE(filled);
    for (int p = 1; p <= 4; ++p) {
        CDecScreenWnd* screen = Canvas().Screen("out-" + std::to_string(p));
        ASSERT_NE(screen, nullptr);
        std::vector<CWnd*> windows{screen};
        for (int n = 1; n <= screen->CellCount(); ++n) windows.push_back(screen->Cell(n));
        for (CWnd* wnd : windows) {
            const WallWindowEvents::Seen& seen = events.Of(*wnd);
            EXPECT_EQ(seen.shows, 1) << "screen " << p;
            EXPECT_EQ(seen.atShow, wnd->GetQWidget()->geometry()) << "screen " << p;
            EXPECT_EQ(seen.movesAfterShow, 0) << "screen " << p;
        }
    }
}

TEST_F(WallLayoutTest, NoticesAndSelectionsDuringTheLayoutHoldAtItsEnd) {
    ASSERT_NO_FATAL_FAILURE(StartFourMonitorLayout());
    ASSERT_TRUE(Canvas().Filling());
    // A notice for the last screen and a choice of the third in the tree, before they exist.
    view_->SetTourCellsActive("wall-1", "strategy-four", "out-4", "tour-4");
    view_->ShowDisplayCamera("wall-1", "strategy-four", "out-4", "tour-4", "tour-4-dis2", "dt-1",
                             "cam-1");
    // The same strategy shown again with another choice moves the selection and must not lose the
    // marks already waiting.
    view_->ShowStrategyOutput(*store_.Find("strategy-four"), "out-3", "tour-3", "tour-3-dis4");
    ASSERT_TRUE(uitest::WaitFor([&] { return !Canvas().Filling(); }));
    ASSERT_EQ(Canvas().ScreenCount(), 4u);
    CDecScreenWnd* last = Canvas().Screen("out-4");
    EXPECT_EQ(last->Cell(2)->GetText(), "东门入口");
    EXPECT_EQ(last->Cell(1)->CaptionColour(), last->Cell(1)->ActiveColour());
    EXPECT_EQ(Canvas().SelectedPosition(), 3);
    // Exactly one screen may be selected: the first, chosen when the layout began, has to give way
    // to the third.
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(Canvas().Screen("out-" + std::to_string(p))->IsSelected(), p == 3) << p;
    EXPECT_EQ(Canvas().Screen("out-3")->SelectedCell(), 4);
}

// The platform's marks for screens not yet made wait for them: a burst of notices during the
// layout leaves it a screen a turn, and each screen shows its marks, in order, as it is made.
TEST_F(WallLayoutTest, MarksForScreensNotYetMadeWaitForThemInsteadOfMakingThem) {
    ASSERT_NO_FATAL_FAILURE(StartFourMonitorLayout());
    // Shown first and idle after: replayed the other way round, the camera's name would be left in
    // the cell.
    view_->ShowDisplayCamera("wall-1", "strategy-four", "out-3", "tour-3", "tour-3-dis1", "dt-1",
                             "cam-1");
    view_->SetTourCellsIdle("wall-1", "strategy-four", "out-3", "tour-3");
    view_->SetTourCellsActive("wall-1", "strategy-four", "out-4", "tour-4");
    view_->ShowDisplayCamera("wall-1", "strategy-four", "out-4", "tour-4", "tour-4-dis3", "dt-1",
                             "cam-1");
    // The last notice is for the screen made next, so marks have to be kept by screen and not
    // simply replayed in order of arrival.
    view_->ShowDisplayCamera("wall-1", "strategy-four", "out-2", "tour-2", "tour-2-dis1", "dt-1",
                             "cam-1");
    // Five notices for three screens, and none of them has been made for it.
    EXPECT_EQ(Canvas().ScreenCount(), 1u);
    while (Canvas().Filling()) {
        const size_t before = Canvas().ScreenCount();
        QCoreApplication::processEvents();
        ASSERT_LE(Canvas().ScreenCount(), before + 1);
    }
    CDecScreenWnd* third = Canvas().Screen("out-3");
    EXPECT_EQ(third->Cell(1)->GetText(), "");  // shown, then idle again
    EXPECT_EQ(third->Cell(1)->CaptionColour(), third->Cell(1)->IdleColour());
    CDecScreenWnd* last = Canvas().Screen("out-4");
    EXPECT_EQ(last->Cell(3)->GetText(), "东门入口");
    EXPECT_EQ(last->Cell(1)->CaptionColour(), last->Cell(1)->ActiveColour());
    EXPECT_EQ(Canvas().Screen("out-2")->Cell(1)->GetText(), "东门入口");
}

TEST_F(WallLayoutTest, AResetDuringTheLayoutLeavesTheScreensStillToComeIdle) {
    ASSERT_NO_FATAL_FAILURE(StartFourMonitorLayout());
    // This screen already exists and shows the camera at once, while the mark for "out-4" has to
    // wait. The reset must clear the one and discard the other.
    view_->ShowDisplayCamera("wall-1", "strategy-four", "out-1", "tour-1", "tour-1-dis1", "dt-1",
                             "cam-1");
    view_->ShowDisplayCamera("wall-1", "strategy-four", "out-4", "tour-4", "tour-4-dis1", "dt-1",
                             "cam-1");
    view_->ResetAllScreens("wall-1");
    ASSERT_TRUE(uitest::WaitFor([&] { return !Canvas().Filling(); }));
    for (int p = 1; p <= 4; ++p) {
        CDecSubScreenWnd* cell = Canvas().Screen("out-" + std::to_string(p))->Cell(1);
        EXPECT_EQ(cell->GetText(), "") << p;
        EXPECT_EQ(cell->CaptionColour(), cell->IdleColour()) << p;
    }
}

// What waits for one screen is bounded: a flood of marks for it makes it there and then.
TEST_F(WallLayoutTest, AFloodOfMarksForAScreenNotYetMadeMakesIt) {
    ASSERT_NO_FATAL_FAILURE(StartFourMonitorLayout());
    size_t marks = 0;
    // No event is processed in this loop, so any new screen is made by the marks alone. The limit
    // ends it if none ever is.
    while (Canvas().ScreenCount() < 4 && marks < 1000) {
        view_->SetTourCellsActive("wall-1", "strategy-four", "out-4", "tour-4");
        ++marks;
    }
    // The count goes to four, not two: the screens before "out-4" are made with it, which keeps
    // the order of the outputs.
    EXPECT_EQ(Canvas().ScreenCount(), 4u);
    // A single mark must not be enough to make the screen, or nothing would ever wait.
    EXPECT_GT(marks, 1u);
    EXPECT_LT(marks, 1000u);
    CDecScreenWnd* last = Canvas().Screen("out-4");
    EXPECT_EQ(last->Cell(1)->CaptionColour(), last->Cell(1)->ActiveColour());
}

TEST_F(WallViewTest, AnotherStrategyChosenDuringTheLayoutReplacesIt) {
    MakeView(1000, 600);
    view_->ShowStrategyOutput(store_.Put(FourMonitors()), "", "", "");
    ASSERT_TRUE(TurnsUntil([&] { return Canvas().ScreenCount() >= 1; }));
    // The first strategy has one screen made and three to come; both kinds have to go.
    view_->ShowStrategyOutput(TwoHalves(), "", "", "");
    ASSERT_TRUE(uitest::WaitFor([&] { return !Canvas().Filling(); }));
    EXPECT_EQ(Canvas().ScreenCount(), 2u);
    // A screen is made on request only for an output of the strategy on show, so the replaced
    // one's id finds nothing.
    EXPECT_EQ(Canvas().Screen("out-1"), nullptr);
    EXPECT_NE(Canvas().Screen("out-right"), nullptr);
    // One taken from the store before its screens are made makes none.
    view_->ShowStrategyOutput(*store_.Find("strategy-four"), "", "", "");
    // Removed before any turn has run. The canvas therefore has to look the strategy up again when
    // it makes a screen, and finding none it ends the layout empty.
    store_.Remove("strategy-four");
    ASSERT_TRUE(uitest::WaitFor([&] { return !Canvas().Filling(); }));
    EXPECT_EQ(Canvas().ScreenCount(), 0u);
}

TEST_F(WallViewTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        // By the second pass the windows of the first are gone, so none is left using the skin
        // that is replaced.
        UseSkin(skin);
        MakeView(800, 520);
        KvDOMAIN::Camera camera;
        camera.Name = "东门入口";
        business_.Cameras["cam-1"] = camera;
        KvDOMAIN::DecStrategy& day = TwoHalves();
        view_->ShowStrategyOutput(day, "out-left", "tour-left", "tour-left-dis1");
        view_->SetTourCellsActive("wall-1", "strategy-day", "out-left", "tour-left");
        view_->ShowDisplayCamera("wall-1", "strategy-day", "out-left", "tour-left",
                                 "tour-left-dis1", "dt-1", "cam-1");
        // Without the wait the picture could be taken before the right half has its screen.
        ASSERT_TRUE(uitest::WaitFor([&] { return !Canvas().Filling(); }));
        const QString file =
            QString("%1/%2_videowall_view.png").arg(kittest::ScreenshotDir(), skin);
        EXPECT_TRUE(kittest::Shot(*view_).save(file)) << skin;
        // TearDown runs only once, after both passes, so each pass clears its own view and host
        // for the next MakeView.
        if (view_ != nullptr) view_->DestroyWindow();
        view_.reset();
        host_.DestroyWindow();
    }
}

}  // namespace wall_view_test
