/*
 * Exercises the skinned base dialog through real windows: where its caption and close button sit,
 * what it paints, its rounded region, dragging, titles and cancelling. The fixture registers one
 * template for the whole suite, then loads the skin for each test and hands it to a dialog that
 * has no window yet, so a test decides when to call Create or DoModal and can change the dialog
 * first. Child positions, mouse input and sampled pixels are all in the dialog's own coordinates.
 * The last test needs no window and checks which picture frame a PNG button picks.
 */
#include <gtest/gtest.h>


#include "Platform/Ui/Image.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/Rgn.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/DlgBaseMode.h"

using uitest::PixelAt;
using uitest::WaitFor;

namespace dlg_base_mode_test {

constexpr UINT kTemplate = 9101;
const std::string kSkinFolder = std::string(KV_BIN_DIR) + "/skin";

// A dialog of 200 x 100 pixels, as a subclass sizes itself before the base lays out.
class TestDialog : public CDlgBaseMode {
public:
    TestDialog() : CDlgBaseMode(kTemplate, nullptr) {}
    BOOL OnInitDialog() override {
        // Sets the client area that the pixel positions in the tests are counted on, whatever size
        // the template's own 100 by 60 come to.
        MoveWindow(400, 300, 200, 100);
        CDlgBaseMode::OnInitDialog();
        // Must follow the base handler: a title given before the caption exists is dropped.
        SetTitle(title);
        return TRUE;
    }
    void OnCancel() override {
        // Counting before passing on shows that a cancel came through this override; the base call
        // is still needed to end the dialog.
        ++cancels;
        CDlgBaseMode::OnCancel();
    }
    std::string title = "系统提示";
    int cancels = 0;
};

class DlgBaseModeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        DialogTemplate t;
        t.style = WS_POPUP | WS_SYSMENU;
        t.cx = 100;
        t.cy = 60;
        RegisterDialogTemplate(kTemplate, t);
    }
    void SetUp() override {
        skin_ = LoadSkinLibrary(kSkinFolder, "Nocta");
        ASSERT_NE(skin_, 0);
        // The dialog is a member and so exists before the skin is loaded; the module has to be
        // handed over here, ahead of Create or DoModal.
        dialog_.SetSkinModule(skin_);
    }
    void TearDown() override {
        // The window goes while its skin is still loaded. The modal handler is shared by the whole
        // process, so one left in place would reach into the next test.
        dialog_.DestroyWindow();
        kvui::test::SetModalHandler(nullptr);
        FreeResourceModule(skin_);
    }
    CRect ChildRect(UINT id) {
        CWnd* child = dialog_.GetDlgItem(static_cast<int>(id));
        CRect rect;
        // A missing child gives a default rectangle instead of a null dereference, and the
        // caller's comparison then reports the failure.
        if (child == nullptr) return rect;
        child->GetWindowRect(&rect);
        dialog_.ScreenToClient(&rect);
        return rect;
    }
    // The changed button is the left one in each call; buttons is what is held down after the
    // event, so a release passes Qt::NoButton.
    void Mouse(QEvent::Type type, int x, int y, Qt::MouseButtons buttons) {
        kvtest::Mouse(dialog_, type, QPoint(x, y), Qt::LeftButton, buttons);
    }
    CRect Where() {
        CRect rect;
        dialog_.GetWindowRect(&rect);
        return rect;
    }
    HMODULE skin_ = 0;
    TestDialog dialog_;
};

TEST_F(DlgBaseModeTest, CaptionAndCloseButtonSitWhereTheFrameExpects) {
    ASSERT_TRUE(dialog_.Create(kTemplate));
    CRect client;
    dialog_.GetClientRect(&client);
    ASSERT_EQ(client, CRect(0, 0, 200, 100));
    EXPECT_EQ(ChildRect(CDlgBaseMode::kCloseButtonId), CRect(170, 8, 190, 28));
    EXPECT_EQ(ChildRect(CDlgBaseMode::kCaptionId), CRect(30, 9, 160, 26));
    EXPECT_EQ(dialog_.GetDlgItem(CDlgBaseMode::kCaptionId)->GetWindowText(),
              std::string("系统提示"));
    dialog_.SetTitleOffset(5);
    // The offset moves the left edge and keeps the width of 130, so 30 to 160 becomes 5 to 135.
    // The width then moves the right edge alone: 5 + 100 = 105.
    EXPECT_EQ(ChildRect(CDlgBaseMode::kCaptionId), CRect(5, 9, 135, 26));
    dialog_.SetTitleWidth(100);
    EXPECT_EQ(ChildRect(CDlgBaseMode::kCaptionId), CRect(5, 9, 105, 26));
    // Neither moves with the dialog's size.
    dialog_.MoveWindow(400, 300, 260, 120);
    EXPECT_EQ(ChildRect(CDlgBaseMode::kCloseButtonId), CRect(170, 8, 190, 28));
}

TEST_F(DlgBaseModeTest, FramePaintsFromTheSkinImages) {
    ASSERT_TRUE(dialog_.Create(kTemplate));
    dialog_.ShowWindow(SW_SHOW);
    const QImage shot = uitest::Grab(dialog_);
    KvImage band, left, bottom;
    ASSERT_TRUE(band.LoadResource(skin_, 526, "PNG"));
    ASSERT_TRUE(left.LoadResource(skin_, 528, "PNG"));
    ASSERT_TRUE(bottom.LoadResource(skin_, 531, "PNG"));
    // Allows each channel a difference of 3, so a picture that was stretched when drawn still
    // matches its source.
    const auto near = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) <= 3 &&
               std::abs(GetGValue(a) - GetGValue(b)) <= 3 &&
               std::abs(GetBValue(a) - GetBValue(b)) <= 3;
    };
    // Caption band (the middle piece stretched), left border, bottom band, body.
    for (int y : {2, 16, 30}) {
        // Column 166 lies between the caption, which ends at 160, and the close button, which
        // starts at 170, so neither covers the sample. Rows are compared one to one because the
        // band is stretched in width only.
        EXPECT_TRUE(near(PixelAt(shot, 166, y), PixelAt(band.GetQImage(), 4, y))) << y;
    }
    EXPECT_TRUE(near(PixelAt(shot, 1, 60), PixelAt(left.GetQImage(), 1, 8)));
    EXPECT_TRUE(near(PixelAt(shot, 100, 99), PixelAt(bottom.GetQImage(), 4, 10)));
    EXPECT_EQ(PixelAt(shot, 100, 60), RGB(226, 226, 226));
    EXPECT_EQ(PixelAt(shot, 4, 40), RGB(226, 226, 226));  // the body covers the inner border
    // Together with the line above this pins the edge between border and body: column 3 is still
    // border, column 4 is already body.
    EXPECT_NE(PixelAt(shot, 3, 40), RGB(226, 226, 226));
    // The caption text is drawn in white over the band.
    int white = 0;
    for (int x = 30; x < 160; ++x) {
        // Each comparison adds 0 or 1. The scanned area is the caption's rectangle, and the low
        // threshold keeps the test independent of the exact glyph shapes.
        for (int y = 9; y < 26; ++y) white += PixelAt(shot, x, y) == RGB(255, 255, 255);
    }
    EXPECT_GT(white, 10);
}

TEST_F(DlgBaseModeTest, RoundedRegionFollowsEveryResize) {
    ASSERT_TRUE(dialog_.Create(kTemplate));
    // The sizes grow and then shrink, so a region left over from an earlier size fails in either
    // direction.
    for (const CSize size : {CSize(200, 100), CSize(320, 180), CSize(150, 90)}) {
        dialog_.MoveWindow(400, 300, size.cx, size.cy);
        CRgn region;
        ASSERT_NE(dialog_.GetWindowRgn(&region), RGN_ERROR);
        RECT box;
        region.GetRgnBox(&box);
        // The box is one pixel wider and taller than the window: 200 x 100 gives 0, 0, 201, 101.
        // The points below then show three corners cut off while the top edge at x 5, the centre
        // and the middle of the right edge stay inside.
        EXPECT_EQ(CRect(box), CRect(0, 0, size.cx + 1, size.cy + 1));
        EXPECT_FALSE(region.PtInRegion(0, 0));
        EXPECT_FALSE(region.PtInRegion(size.cx - 1, 0));
        EXPECT_FALSE(region.PtInRegion(0, size.cy - 1));
        EXPECT_TRUE(region.PtInRegion(5, 0));
        EXPECT_TRUE(region.PtInRegion(size.cx / 2, size.cy / 2));
        EXPECT_TRUE(region.PtInRegion(size.cx - 1, size.cy / 2));
    }
}

TEST_F(DlgBaseModeTest, DraggedOnlyByItsCaptionBand) {
    ASSERT_TRUE(dialog_.Create(kTemplate));
    dialog_.ShowWindow(SW_SHOW);
    struct Case {
        int y;
        bool moves;
    };
    // The band ends between rows 32 and 33; the cases take both sides of that edge plus a row far
    // inside each area.
    for (const Case c : {Case{32, true}, Case{33, false}, Case{0, true}, Case{70, false}}) {
        // A case that drags leaves the dialog elsewhere, so each one starts again from the same
        // place.
        dialog_.MoveWindow(400, 300, 200, 100);
        const CRect before = Where();
        Mouse(QEvent::MouseButtonPress, 60, c.y, Qt::LeftButton);
        // Without this turn of the event loop the drag has not begun when the move below arrives,
        // and the dialog would stay put.
        QCoreApplication::processEvents();  // the posted caption request
        Mouse(QEvent::MouseMove, 100, c.y + 25, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, 100, c.y + 25, Qt::NoButton);
        const CRect after = Where();
        if (c.moves) {
            // The pointer goes from (60, y) to (100, y + 25), so the window must follow by exactly
            // 40 and 25.
            EXPECT_EQ(after.TopLeft(), CPoint(before.left + 40, before.top + 25)) << c.y;
        } else {
            EXPECT_EQ(after, before) << c.y;
        }
    }
}

TEST_F(DlgBaseModeTest, HiddenCloseButtonAndEarlyTitles) {
    // Called before Create, so the button is never made and GetDlgItem finds nothing, rather than
    // finding a hidden window.
    dialog_.HideCloseButton();
    dialog_.SetTitle("早");  // before the caption exists: nothing happens
    // OnInitDialog applies this member, so the caption starts out empty; the caption window itself
    // must exist all the same.
    dialog_.title = "";
    ASSERT_TRUE(dialog_.Create(kTemplate));
    EXPECT_EQ(dialog_.GetDlgItem(CDlgBaseMode::kCloseButtonId), nullptr);
    CWnd* caption = dialog_.GetDlgItem(CDlgBaseMode::kCaptionId);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetWindowText(), "");

    // The caption font is made once: a later font changes the colour only.
    dialog_.SetTitle("标题");
    ASSERT_NE(caption->GetFont(), nullptr);
    const int pixels = caption->GetFont()->GetQFont().pixelSize();
    dialog_.SetTitleFont("", 30, RGB(255, 0, 0));
    EXPECT_EQ(caption->GetFont()->GetQFont().pixelSize(), pixels);
    dialog_.ShowWindow(SW_SHOW);
    const QImage shot = uitest::Grab(dialog_);
    int red = 0;
    for (int x = 30; x < 160; ++x) {
        for (int y = 9; y < 26; ++y) {
            const COLORREF p = PixelAt(shot, x, y);
            // Smoothed glyph edges mix red with the band behind them, so clearly red pixels count
            // instead of exact matches.
            red += GetRValue(p) > 200 && GetGValue(p) < 90 && GetBValue(p) < 90;
        }
    }
    EXPECT_GT(red, 5);
}

TEST_F(DlgBaseModeTest, CloseButtonAndEscapeCancelThroughOnCancel) {
    // The handler plays the user while DoModal runs. It returns IDOK, so a result of IDCANCEL
    // proves that the click had already ended the dialog.
    kvui::test::SetModalHandler([](CDialog& d) {
        auto* close = dynamic_cast<CPngButton*>(d.GetDlgItem(CDlgBaseMode::kCloseButtonId));
        EXPECT_NE(close, nullptr);
        if (close != nullptr) close->click();
        return static_cast<INT_PTR>(IDOK);
    });
    EXPECT_EQ(dialog_.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog_.cancels, 1);
    kvui::test::SetModalHandler([](CDialog& d) {
        // The key goes to the child and not to the dialog, so this also covers Escape pressed
        // while the button has the focus. The same dialog object runs a second time, hence a count
        // of 2.
        kvtest::Key(*d.GetDlgItem(CDlgBaseMode::kCloseButtonId), Qt::Key_Escape);
        return static_cast<INT_PTR>(IDOK);
    });
    EXPECT_EQ(dialog_.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog_.cancels, 2);
}

TEST(PngButtonFrames, FrameFollowsStateAndMode) {
    CPngButton button;
    struct Case {
        int mode;
        bool checked;
        UINT state;
        int frame;
    };
    // In mode 0 a pressed button gives frame 2, even when it is disabled as well, and disabled
    // alone gives 3. In mode 1 the check decides, 1 when set and 0 when not, even while pressed;
    // there disabled beats the check and gives 3.
    for (const Case c :
         {Case{0, false, 0, 0}, Case{0, false, ODS_SELECTED, 2}, Case{0, false, ODS_DISABLED, 3},
          Case{0, false, ODS_SELECTED | ODS_DISABLED, 2}, Case{1, true, 0, 1},
          Case{1, true, ODS_DISABLED, 3}, Case{1, false, ODS_SELECTED, 0}}) {
        // One button serves all cases, so mode and check are both set each time and nothing
        // carries over.
        button.SetButtonMode(c.mode).SetChecked(c.checked);
        EXPECT_EQ(button.ChooseFrame(c.state), c.frame) << c.mode << " " << c.state;
    }
}

}  // namespace dlg_base_mode_test
