/*
 * Tests cursor shapes, the clip rectangle and the lookup of a window by screen point, using mouse
 * events on a small tree of windows. The fixture puts a frame, a cell and a label on a canvas at
 * (100, 100). A press on the frame clips the pointer to the canvas, moves are then recorded as
 * screen points, and the release lifts the clip. Clip and cursor provider are set through free
 * functions, not on a window, so TearDown resets both.
 */
#include <gtest/gtest.h>


#include "Platform/Ui/Desktop.h"
#include "Platform/Ui/Pointer.h"
#include "Platform/Ui/Static.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"

// Window classes at file scope, as window code declares them: their run-time names are plain.
class CTestCellWnd : public uitest::RecordingWnd {};
class CTestCanvasWnd : public uitest::RecordingWnd {};

namespace kv_uipointertest {

// A frame that shows the size cursors by its zones (5-pixel edge bands, corners, inside) and
// follows the mouse while dragged, confining the pointer to its parent, as a movable screen does.
class SizingWnd : public uitest::RecordingWnd {
public:
    void OnMouseMove(UINT, CPoint point) override {
        CPoint screen = point;
        ClientToScreen(&screen);
        if (dragging) moves.push_back(screen);
        CRect c;
        GetClientRect(&c);
        const long dl = point.x - c.left, dr = c.right - point.x, dt = point.y - c.top,
                   db = c.bottom - point.y;
        // A drag can carry the point past the frame, where a distance turns negative; without the
        // lower bound it would count as inside a band. In a frame 200 wide, x = 197 gives dr = 3
        // and lies in the right band.
        const bool left = dl >= 0 && dl <= 4, right = dr >= 0 && dr <= 4;
        const bool top = dt >= 0 && dt <= 4, bottom = db >= 0 && db <= 4;
        int cursor = IDC_SIZEALL;
        // Corners come first, because a corner point also satisfies the tests for single edges
        // below.
        if ((left && top) || (right && bottom))
            cursor = IDC_SIZENWSE;
        else if ((left && bottom) || (right && top))
            cursor = IDC_SIZENESW;
        else if (top || bottom)
            cursor = IDC_SIZENS;
        else if (left || right)
            cursor = IDC_SIZEWE;
        SetWindowCursor(cursor);
    }
    void OnLButtonDown(UINT, CPoint) override {
        CRect canvas;
        // ClipCursor takes screen coordinates, so both corners of the parent's client area are
        // converted: (0, 0)-(400, 300) becomes (100, 100)-(500, 400).
        GetParent()->GetClientRect(&canvas);
        GetParent()->ClientToScreen(&canvas);
        ClipCursor(&canvas);
        dragging = true;
    }
    void OnLButtonUp(UINT, CPoint) override {
        dragging = false;
        ClipCursor(nullptr);
    }
    bool dragging = false;
    std::vector<CPoint> moves;
};

class UiPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // On the screen the frame covers (150, 150)-(350, 250), the cell (400, 120)-(480, 180) and
        // the label (400, 300)-(480, 330). The expected points in the tests rest on these numbers.
        ASSERT_TRUE(canvas_.CreatePopup(CRect(100, 100, 500, 400)));
        ASSERT_TRUE(frame_.CreateChild(&canvas_, CRect(50, 50, 250, 150), 1));
        ASSERT_TRUE(cell_.CreateChild(&canvas_, CRect(300, 20, 380, 80), 2));
        ASSERT_TRUE(
            label_.Create("标签", WS_CHILD | WS_VISIBLE, CRect(300, 200, 380, 230), &canvas_, 3));
        canvas_.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        // A test that stops between press and release would otherwise leave the pointer confined
        // for the next one.
        ClipCursor(nullptr);
        kvui::test::SetCursorProvider(nullptr);
        canvas_.DestroyWindow();
    }
    // A mouse event at a point of the frame's client area (which may lie outside the frame).
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        kvtest::Mouse(frame_, type, at, Qt::LeftButton, held);
    }
    CTestCanvasWnd canvas_;
    SizingWnd frame_;
    CTestCellWnd cell_;
    CStatic label_;
};

TEST_F(UiPointerTest, SizeCursorsFollowTheZonesUnderTheMouse) {
    struct Case {
        QPoint at;
        Qt::CursorShape shape;
    };
    // The frame is 200 by 100, so (197, 97) is 3 from both far edges. Point (5, 5) is the first
    // one past the left and top bands.
    const Case cases[] = {
        {{2, 2}, Qt::SizeFDiagCursor},   {{197, 97}, Qt::SizeFDiagCursor},
        {{197, 2}, Qt::SizeBDiagCursor}, {{2, 97}, Qt::SizeBDiagCursor},
        {{100, 2}, Qt::SizeVerCursor},   {{2, 50}, Qt::SizeHorCursor},
        {{100, 50}, Qt::SizeAllCursor},  {{5, 5}, Qt::SizeAllCursor},
    };
    for (const Case& c : cases) {
        Mouse(QEvent::MouseMove, c.at, Qt::NoButton);
        EXPECT_EQ(frame_.GetQWidget()->cursor().shape(), c.shape) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(UiPointerTest, DragPointsStayInsideTheClipRectangle) {
    // The canvas's client area is (100, 100)-(500, 400) on the screen, the frame's origin (150,
    // 150).
    struct Case {
        QPoint at;    // frame client coordinates
        CPoint told;  // screen point the frame is told
    };
    // Right and bottom of the clip are exclusive, so 499 and 399 are the largest values. Frame
    // point (350, 250) is (500, 400) on the screen and is pulled back by one, while (349, 249)
    // passes unchanged.
    const Case cases[] = {
        {{10, 10}, {160, 160}},   {{-80, 10}, {100, 160}},  {{10, -90}, {160, 100}},
        {{400, 300}, {499, 399}}, {{349, 249}, {499, 399}}, {{350, 250}, {499, 399}},
    };
    Mouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    RECT clip;
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_EQ(CRect(clip), CRect(100, 100, 500, 400));
    for (const Case& c : cases) {
        frame_.moves.clear();
        Mouse(QEvent::MouseMove, c.at, Qt::LeftButton);
        ASSERT_EQ(frame_.moves.size(), 1u);
        EXPECT_EQ(frame_.moves[0], c.told) << c.at.x() << "," << c.at.y();
    }
    // The provider puts the pointer outside the canvas. While the clip holds, (900, 20) is
    // reported as (499, 100); after the release the same provider's point comes through unchanged.
    kvui::test::SetCursorProvider([](POINT* p) {
        *p = POINT{900, 20};
        return true;
    });
    POINT cursor;
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(CPoint(cursor), CPoint(499, 100));
    Mouse(QEvent::MouseButtonRelease, QPoint(10, 10), Qt::NoButton);
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(CPoint(cursor), CPoint(900, 20)) << "the release lets the pointer go";
}

TEST_F(UiPointerTest, WindowFromPointNamesTheClassUnderThePoint) {
    struct Case {
        POINT at;
        std::string name;
    };
    // A class inside a namespace carries it in its run-time name. Point (20, 20) lies outside the
    // canvas and gives an empty name.
    const Case cases[] = {
        {{420, 150}, "CTestCellWnd"},
        {{150, 300}, "CTestCanvasWnd"},
        {{420, 310}, "CTestCanvasWnd"},  // a plain label lets the mouse through
        {{200, 200}, "kv_uipointertest::SizingWnd"},
        {{20, 20}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetRuntimeClassName(WindowFromPoint(c.at)), c.name) << c.at.x << "," << c.at.y;
    }
    // A hidden child no longer takes the point, so the canvas behind it answers.
    cell_.ShowWindow(SW_HIDE);
    EXPECT_EQ(GetRuntimeClassName(WindowFromPoint(POINT{420, 150})), "CTestCanvasWnd");
}

}  // namespace kv_uipointertest
