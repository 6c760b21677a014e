
/*
 * Drives the kit's edit controls with synthetic keys, focus messages and clicks, and judges them
 * by their text, geometry, pixels and the messages that reach a recording parent. EditTest
 * supplies a visible popup as that parent and collects the text of each search notice in
 * searches_, in order of arrival. SearchEditTest builds on it with a search box whose child
 * windows appear only through painting, so its set-up paints the box before a test touches the
 * edit or the clear button.
 */
#include "Testing/Support/Input.h"
#include "UiKit/CustomEdit.h"
#include "UiKit/SearchEdit.h"
#include "UiKit/tests/KitTestSupport.h"

namespace kv_edittest {

class EditTest : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        ASSERT_TRUE(parent_.CreatePopup(CRect(100, 100, 400, 300)));
        parent_.ShowWindow(SW_SHOW);
        parent_.onMessage = [this](UINT message, WPARAM wParam, LPARAM) {
            if (message == CSearchEdit::kSearchMessage)
                searches_.emplace_back(reinterpret_cast<const char*>(wParam));
        };
    }
    void TearDown() override {
        parent_.DestroyWindow();
        KitTest::TearDown();
    }
    static void Type(CWnd& wnd, const std::string& text) {
        kvtest::Type(wnd, text);
    }

    uitest::RecordingWnd parent_;
    std::vector<std::string> searches_;
};

TEST_F(EditTest, NumberEditDropsDigitsOverItsMaximum) {
    struct Case {
        const char* text;
        int caret;
        char digit;
        const char* after;
    };
    // The maximum of 100 is inclusive: "10" with 0 at the end gives 100 and passes, with 1 it
    // would be 101 and the key is dropped whole. The caret counts too, since 1 put before "99"
    // would make 199. The letter is refused because of ES_NUMBER.
    for (const Case& c :
         {Case{"10", 2, '0', "100"}, Case{"10", 2, '1', "10"}, Case{"99", 0, '1', "99"},
          Case{"", 0, '7', "7"}, Case{"12", 2, 'a', "12"}}) {
        // A fresh edit for each case; it is destroyed at the end of the pass, so the child id 5
        // can be used again.
        CCustomEdit edit;
        edit.SetMaxNumber(100);
        ASSERT_TRUE(
            edit.Create(WS_CHILD | WS_VISIBLE | ES_NUMBER, CRect(0, 0, 80, 24), &parent_, 5));
        edit.SetWindowText(c.text);
        // Comes after SetWindowText, because replacing the text can move the caret.
        edit.setCursorPosition(c.caret);
        Type(edit, std::string(1, c.digit));
        EXPECT_EQ(edit.GetWindowText(), c.after) << c.text << " + " << c.digit;
    }
    // Without a maximum every digit goes in.
    CCustomEdit free;
    ASSERT_TRUE(free.Create(WS_CHILD | WS_VISIBLE | ES_NUMBER, CRect(0, 0, 80, 24), &parent_, 6));
    Type(free, "99999");
    EXPECT_EQ(free.GetWindowText(), "99999");
}

TEST_F(EditTest, EveryKeyPressIsPostedByValue) {
    CCustomEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 24), &parent_, 5));
    Type(edit, "k");
    // The notice is posted and not sent, so it arrives only once the event loop has run.
    ASSERT_TRUE(uitest::WaitFor([&] { return !parent_.Of(CCustomEdit::kKeyMessage).empty(); }));
    const uitest::Received key = parent_.Of(CCustomEdit::kKeyMessage).front();
    // The value is the key's code and not the character: typing a small k reports 'K', while the
    // edit receives "k".
    EXPECT_EQ(key.wParam, static_cast<WPARAM>('K'));
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(key.lParam)), 1);  // repeat count
    EXPECT_EQ(edit.GetWindowText(), "k");
}

TEST_F(EditTest, EditCentresItsLineAndKeepsItsFont) {
    CCustomEdit edit;
    // Set before the window exists; the font must survive until Create and be in use afterwards.
    edit.SetEditFont(16, "宋体");
    ASSERT_TRUE(
        edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 120, 40), &parent_, 5));
    ASSERT_NE(edit.GetFont(), nullptr);
    // Forces a paint, so that the formatting rectangle is read after the edit has laid itself out.
    uitest::Grab(edit);
    CRect format;
    edit.GetRect(&format);
    EXPECT_EQ(format.top, 40 - format.bottom);
    EXPECT_GT(format.top, 0);
}

TEST_F(EditTest, StandardTooltipCarriesTheText) {
    CCustomEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 24), &parent_, 5));
    edit.SetToolTipText(nullptr, TRUE);
    // A null text creates no tooltip window, even with the active flag set.
    EXPECT_FALSE(edit.GetToolTip().IsCreated());
    edit.SetToolTipText("请输入名称", FALSE);
    EXPECT_FALSE(edit.GetToolTip().IsActive());
    EXPECT_EQ(edit.GetToolTip().GetMaxTipWidth(), 400);
    edit.SetToolTipText("最多32个字符", TRUE);
    // The second text replaces the first on the same tool; a count of 2 would mean that each call
    // adds another.
    EXPECT_EQ(edit.GetToolTip().GetToolCount(), 1);
    EXPECT_EQ(edit.GetToolTip().GetText(), "最多32个字符");
    EXPECT_TRUE(edit.GetToolTip().IsActive());
}

class SearchEditTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        // The module is set before the first paint, since that paint makes the children.
        box_.SetResourceModule(skin_);
        ASSERT_TRUE(box_.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 34), &parent_, 50));
        // The children come with the first paint and find their places at the next.
        uitest::Grab(box_);
        uitest::Grab(box_);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the edit
        // without checking it again.
        ASSERT_NE(box_.GetEdit().GetSafeHwnd(), 0);
    }
    bool ClearShown() { return box_.GetClearButton().IsWindowVisible() != FALSE; }
    CSearchEdit box_;
};

TEST_F(SearchEditTest, HintClearButtonAndNoticeCycle) {
    EXPECT_EQ(box_.GetEdit().GetWindowText(), CSearchEdit::kHint);
    EXPECT_FALSE(ClearShown());
    CRect rect;
    box_.GetEdit().GetWindowRect(&rect);
    box_.ScreenToClient(&rect);
    // The box is 200 x 24. The edit ends at 180, and after a gap of 2 the clear button takes 182
    // to 198, which leaves 2 pixels to the right edge.
    EXPECT_EQ(rect, CRect(2, 3, 180, 22));
    box_.GetClearButton().GetWindowRect(&rect);
    box_.ScreenToClient(&rect);
    // The whole 16-pixel picture, inside the two frame lines.
    EXPECT_EQ(rect, CRect(182, 4, 198, 24));
    EXPECT_EQ(box_.GetClearButton().GetFrameWidth(), 16);

    // Focus in: the hint goes, quietly.
    box_.GetEdit().SendMessage(WM_SETFOCUS);
    EXPECT_TRUE(box_.IsHintCleared());
    EXPECT_EQ(box_.GetEdit().GetWindowText(), "");
    EXPECT_TRUE(searches_.empty());

    Type(box_.GetEdit(), "ab ");
    // Each key gives one notice with the text trimmed at the end: "ab " is reported as "ab", and
    // the repeated value is not held back.
    EXPECT_EQ(searches_, (std::vector<std::string>{"a", "ab", "ab"}));
    EXPECT_TRUE(ClearShown());

    box_.GetClearButton().click();
    EXPECT_EQ(searches_.back(), "");
    EXPECT_EQ(box_.GetEdit().GetWindowText(), "");
    EXPECT_FALSE(ClearShown());

    // Focus out of an empty box: the hint is back, with the clear button, and no search.
    const size_t before = searches_.size();
    box_.GetEdit().SendMessage(WM_KILLFOCUS);
    EXPECT_EQ(box_.GetEdit().GetWindowText(), CSearchEdit::kHint);
    EXPECT_FALSE(box_.IsHintCleared());
    EXPECT_TRUE(ClearShown());
    EXPECT_EQ(searches_.size(), before);
    // This click meets the hint instead of typed text, and must empty the box and hide the button
    // just the same.
    box_.GetClearButton().click();
    EXPECT_EQ(box_.GetEdit().GetWindowText(), "");
    EXPECT_FALSE(ClearShown());
}

TEST_F(SearchEditTest, TypedTextIsCutAtSixtyFiveCharacters) {
    // Removes the hint first, so that the text compared below consists of typed characters alone;
    // of the 70 typed, the last 5 are dropped.
    box_.GetEdit().SendMessage(WM_SETFOCUS);
    Type(box_.GetEdit(), std::string(70, 'x'));
    EXPECT_EQ(box_.GetEdit().GetWindowText(), std::string(65, 'x'));
}

// Paints of the box and its children while the event loop runs, the box left alone.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // False lets the event go on to the widget, so paints are counted and still carried out.
        return false;
    }
};

TEST_F(SearchEditTest, APaintAsksForNoFurtherPaint) {
    // Lives only as long as the test body while box_ lives longer; Qt drops a destroyed filter
    // object from the widgets by itself.
    PaintCounter counter;
    for (CWnd* wnd : {static_cast<CWnd*>(&box_), static_cast<CWnd*>(&box_.GetEdit())})
        wnd->GetQWidget()->installEventFilter(&counter);
    box_.Invalidate();
    // A fixed number of passes, so a box that keeps asking for paints drives the count up instead
    // of hanging the test.
    for (int pass = 0; pass < 20; ++pass) QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0) << "the box was painted";
    // The box and the edit over it, once each (twice at most, with a late update beside).
    EXPECT_LE(counter.paints, 4) << "a paint that places its children asks for another paint";
}

TEST_F(SearchEditTest, FrameInTheTwoColours) {
    box_.SetColors(RGB(200, 0, 0), RGB(0, 0, 200), RGB(0, 0, 0));
    box_.Invalidate();
    const QImage shot = uitest::Grab(box_);
    // The second colour is the outer line at row 0 and the first colour the inner line at row 1.
    EXPECT_EQ(uitest::PixelAt(shot, 100, 0), RGB(0, 0, 200));
    EXPECT_EQ(uitest::PixelAt(shot, 100, 1), RGB(200, 0, 0));
}

}  // namespace kv_edittest
