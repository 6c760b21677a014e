/*
 * Checks that an edit control behaves like its Win32 counterpart towards its parent: change and
 * focus notices, character filtering, colours and margins. The parent window stores the notice
 * codes it receives and can answer the colour request; each test creates the edit with the style
 * it needs and then reads the parent's list or the edit itself.
 */
#include <gtest/gtest.h>


#include "Platform/Ui/Brush.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Edit.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"

namespace kv_uiedittest {

// A parent that keeps its edit's notices and answers its colour request.
class EditParent : public uitest::RecordingWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The high word of wParam carries the notice code, such as EN_CHANGE.
        if (message == WM_COMMAND) notices.push_back(HIWORD(wParam));
        if (message == WM_CTLCOLOREDIT && answerColours) {
            reinterpret_cast<CDC*>(wParam)->SetTextColor(RGB(200, 0, 0));
            return reinterpret_cast<LRESULT>(&brush);
        }
        return RecordingWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> notices;
    bool answerColours = false;
    // Returned by address from the colour request, so it has to live as long as the edit may paint
    // with it.
    CBrush brush{RGB(0, 0, 90)};
};

class UiEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent_.CreatePopup(CRect(100, 100, 300, 200)));
        parent_.ShowWindow(SW_SHOW);
    }
    void TearDown() override { parent_.DestroyWindow(); }
    void Make(DWORD style) {
        ASSERT_TRUE(edit_.Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, 120, 24), &parent_, 7));
        // Drops whatever creation itself reported, so tests count only their own notices.
        parent_.notices.clear();
    }
    void Type(char c) {
        // The key code is the same for every character; the text of the event is what tells them
        // apart.
        kvtest::Key(edit_, Qt::Key_A, Qt::NoModifier, QString(QChar(c)));
    }
    size_t Changes() const {
        return static_cast<size_t>(
            std::count(parent_.notices.begin(), parent_.notices.end(), EN_CHANGE));
    }
    EditParent parent_;
    CEdit edit_;
};

TEST_F(UiEditTest, ProgramTextNotifiesExceptOnAMultiLineEdit) {
    Make(0);
    edit_.SetWindowText("一行");
    EXPECT_EQ(Changes(), 1u);
    EXPECT_EQ(edit_.GetWindowText(), "一行");
    // The same object is created again with another style, so its first window has to go.
    edit_.DestroyWindow();
    Make(ES_MULTILINE);
    edit_.SetWindowText("提示");
    EXPECT_EQ(Changes(), 0u);
    Type('x');
    EXPECT_EQ(Changes(), 1u);
    EXPECT_EQ(edit_.GetWindowText(), "提示x");
}

TEST_F(UiEditTest, CharactersGoInThroughWmChar) {
    Make(ES_NUMBER);
    Type('4');
    Type('a');
    edit_.SendMessage(WM_CHAR, '2');
    edit_.SendMessage(WM_CHAR, 'b');
    EXPECT_EQ(edit_.GetWindowText(), "42");
    // The text already holds two characters, so '5' still fits and '6' is refused.
    edit_.SendMessage(EM_LIMITTEXT, 3);
    Type('5');
    Type('6');
    EXPECT_EQ(edit_.GetWindowText(), "425");
}

TEST_F(UiEditTest, FocusReachesTheParent) {
    Make(0);
    edit_.SendMessage(WM_SETFOCUS);
    edit_.SendMessage(WM_KILLFOCUS);
    EXPECT_EQ(parent_.notices, (std::vector<UINT>{EN_SETFOCUS, EN_KILLFOCUS}));
}

TEST_F(UiEditTest, ColoursComeFromTheParentsAnswer) {
    Make(0);
    parent_.answerColours = true;
    edit_.SetWindowText("WWWW");
    edit_.Invalidate();
    const QImage shot = uitest::Grab(edit_);
    // This pixel lies near the right end of the 120 pixel edit, beyond the text, so it shows the
    // parent's brush.
    EXPECT_EQ(uitest::PixelAt(shot, 110, 12), RGB(0, 0, 90));
    EXPECT_EQ(edit_.palette().color(QPalette::Text), QColor(200, 0, 0));
}

TEST_F(UiEditTest, FormattingRectangleSetsTheMargins) {
    Make(ES_MULTILINE);
    edit_.SetRect(CRect(2, 5, 110, 19));
    CRect rect;
    edit_.GetRect(&rect);
    EXPECT_EQ(rect, CRect(2, 5, 110, 19));
    // Right and bottom margins are what the rectangle leaves of the 120 by 24 edit: 120 - 110 = 10
    // and 24 - 19 = 5.
    EXPECT_EQ(edit_.textMargins(), QMargins(2, 5, 10, 5));
}

}  // namespace kv_uiedittest
