/*
 * Drives a combo box as a user and as a program would, and checks its state and the WM_COMMAND
 * notices that reach its parent. The fixture holds one parent and one box; Make creates the box in
 * a given kind, fills it and then clears the notices, so a test sees only what its own steps
 * cause. Keys and focus loss go in through Qt, selections and requests through the members or
 * SendMessage. Tests that loop over kinds destroy the box's window after each case, because the
 * next case creates it again on the same object.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QFocusEvent>

#include "Platform/Ui/ComboBox.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"

namespace kv_uicombotest {

// A parent that keeps the notices of its combo box.
class ComboParent : public uitest::RecordingWnd {
public:
    // The low word of wParam is the control id and the high word the notice code; only id 9, the
    // one the fixture gives the box, is recorded. The message still goes on to the base class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && LOWORD(wParam) == 9) notices.push_back(HIWORD(wParam));
        return RecordingWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> notices;
};

class UiComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent_.CreatePopup(CRect(100, 100, 400, 300)));
        parent_.ShowWindow(SW_SHOW);
    }
    // Runs after a failed assertion too, when the list may still be open, so the popup is hidden
    // first. The box goes before the parent that holds it.
    void TearDown() override {
        combo_.hidePopup();
        combo_.DestroyWindow();
        parent_.DestroyWindow();
    }
    // An ASSERT that fails in here leaves only Make, not the test that called it.
    void Make(DWORD kind) {
        ASSERT_TRUE(
            combo_.Create(WS_CHILD | WS_VISIBLE | kind, CRect(10, 10, 130, 30), &parent_, 9));
        // Index -1 appends, so the items stand in this order at 0, 1 and 2, the indexes the cases
        // count on.
        for (const char* item : {"存储服务器", "前端设备", "3"}) combo_.InsertString(-1, item);
        parent_.notices.clear();
    }
    void Key(Qt::Key key, const QString& text = QString()) {
        kvtest::Key(combo_, key, Qt::NoModifier, text);
    }
    // sendEvent delivers before it returns, so the notices can be checked right after, and no
    // other window has to take the focus.
    void LoseFocus() {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(combo_.GetQWidget(), &out);
    }
    std::vector<UINT> Notices() const { return parent_.notices; }
    ComboParent parent_;
    CComboBox combo_;
};

// The notices must still be empty after SetCurSel, and after the key they must equal the row's
// list exactly, so a notice sent twice fails as well. In the first row the program picks 0,
// Key_Down moves to 1 and a single CBN_SELCHANGE arrives.
TEST_F(UiComboBoxTest, SelectionByTheUserNotifiesAndByTheProgramDoesNot) {
    struct Case {
        DWORD kind;
        int programmed;  // selected by SetCurSel first
        Qt::Key key;
        int selected;
        std::string text;
        std::vector<UINT> notices;
    };
    const Case cases[] = {
        {CBS_DROPDOWNLIST, 0, Qt::Key_Down, 1, "前端设备", {CBN_SELCHANGE}},
        {CBS_DROPDOWNLIST, 2, Qt::Key_Up, 1, "前端设备", {CBN_SELCHANGE}},
        {CBS_DROPDOWNLIST, 2, Qt::Key_Down, 2, "3", {}},  // already at the last item
        {CBS_DROPDOWN, 0, Qt::Key_Down, 1, "前端设备", {CBN_SELCHANGE}},
        {CBS_SIMPLE, 1, Qt::Key_Down, 2, "3", {CBN_SELCHANGE}},
    };
    for (const Case& c : cases) {
        Make(c.kind);
        EXPECT_EQ(combo_.SetCurSel(c.programmed), c.programmed);
        EXPECT_TRUE(Notices().empty()) << c.kind;
        Key(c.key);
        EXPECT_EQ(combo_.GetCurSel(), c.selected) << c.kind;
        EXPECT_EQ(combo_.GetWindowText(), c.text) << c.kind;
        EXPECT_EQ(Notices(), c.notices) << c.kind << " from " << c.programmed;
        combo_.DestroyWindow();
    }
}

TEST_F(UiComboBoxTest, RequestsAnswerAsTheirMembers) {
    Make(CBS_DROPDOWNLIST);
    EXPECT_EQ(combo_.SendMessage(CB_GETCOUNT), 3);
    // The text travels as a pointer in lParam and the answer is the index it was put at. The box
    // now holds four items, which the indexes below rely on.
    EXPECT_EQ(combo_.SendMessage(CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("路径1")), 0);
    EXPECT_EQ(combo_.SendMessage(CB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("远")), CB_ERR);
    EXPECT_EQ(combo_.SendMessage(CB_SETITEMDATA, 0, 16), 0);
    EXPECT_EQ(combo_.GetItemData(0), 16u);
    EXPECT_EQ(combo_.GetItemData(1), 0u);
    EXPECT_EQ(combo_.SendMessage(CB_SETCURSEL, 3), 3);
    EXPECT_EQ(combo_.SendMessage(CB_GETCURSEL), 3);
    // With four items 3 is the last valid index. Asking for 4 fails and also clears the selection,
    // so the index becomes -1 and the text empty.
    EXPECT_EQ(combo_.SendMessage(CB_SETCURSEL, 4), CB_ERR);
    EXPECT_EQ(combo_.GetCurSel(), -1);
    EXPECT_EQ(combo_.GetWindowText(), "");
    char text[16] = {};
    // The length counts GBK bytes without the terminator: two characters of two bytes and one
    // digit make 5.
    ASSERT_EQ(combo_.SendMessage(CB_GETLBTEXTLEN, 0), 5);
    EXPECT_EQ(combo_.SendMessage(CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_EQ(std::string(text), "路径1");
    EXPECT_EQ(combo_.SendMessage(CB_GETLBTEXT, 7, reinterpret_cast<LPARAM>(text)), CB_ERR);
    // Deleting answers the number of items left, 4 - 1 = 3; index 3 is then past the end and
    // refused.
    EXPECT_EQ(combo_.SendMessage(CB_DELETESTRING, 0), 3);
    EXPECT_EQ(combo_.SendMessage(CB_DELETESTRING, 3), CB_ERR);
    combo_.SendMessage(CB_RESETCONTENT);
    EXPECT_EQ(combo_.GetCount(), 0);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(UiComboBoxTest, SortedBoxAddsInOrderAndInsertsWhereTold) {
    ASSERT_TRUE(
        combo_.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 80, 20), &parent_, 9));
    // AddString answers the place found by sorting: "a" goes before "b" at 0 and "c" after both at
    // 2. InsertString ignores the order, so "z" at 0 pushes "c" to 3.
    EXPECT_EQ(combo_.AddString("b"), 0);
    EXPECT_EQ(combo_.AddString("a"), 0);
    EXPECT_EQ(combo_.AddString("c"), 2);
    EXPECT_EQ(combo_.InsertString(0, "z"), 0);
    EXPECT_EQ(combo_.GetLBText(0), "z");
    EXPECT_EQ(combo_.GetLBText(3), "c");
}

TEST_F(UiComboBoxTest, EditOfAnEditableBoxNotifiesOnlyTheUsersTyping) {
    struct Case {
        DWORD kind;
        bool digitsOnly;
        std::string typed;
        std::string text;
    };
    const Case cases[] = {
        {CBS_SIMPLE, false, "45", "45"},
        {CBS_DROPDOWN, false, "a1", "a1"},
        {CBS_DROPDOWN, true, "4x5", "45"},
    };
    for (const Case& c : cases) {
        Make(c.kind);
        combo_.SetEditDigitsOnly(c.digitsOnly);
        combo_.SetWindowText("");
        EXPECT_TRUE(Notices().empty());
        for (char ch : c.typed) {
            // Qt's codes for digits equal their characters, while letters count up from Key_A: 'x'
            // gives Key_A + 23. The table may therefore hold only digits and lower-case letters.
            const Qt::Key key = static_cast<Qt::Key>(ch >= 'a' ? Qt::Key_A + (ch - 'a') : ch);
            Key(key, QString(QChar(ch)));
        }
        EXPECT_EQ(combo_.GetWindowText(), c.text) << c.typed;
        // Each character that gets in brings an update and then a change notice, a refused one
        // neither. "4x5" in the digits-only box leaves "45" and so four notices.
        std::vector<UINT> expected;
        for (size_t i = 0; i < c.text.size(); ++i) {
            expected.push_back(CBN_EDITUPDATE);
            expected.push_back(CBN_EDITCHANGE);
        }
        EXPECT_EQ(Notices(), expected) << c.typed;
        combo_.DestroyWindow();
    }
}

TEST_F(UiComboBoxTest, LeavingTheBoxNotifiesKillFocusButItsOwnListDoesNot) {
    struct Case {
        DWORD kind;
        bool dropped;
        std::vector<UINT> notices;
    };
    const Case cases[] = {
        {CBS_SIMPLE, false, {CBN_KILLFOCUS}},
        {CBS_DROPDOWNLIST, false, {CBN_KILLFOCUS}},
        {CBS_DROPDOWNLIST, true, {}},
    };
    for (const Case& c : cases) {
        Make(c.kind);
        if (c.dropped) {
            // With the list open, the focus loss counts as moving into the box's own list, so the
            // parent must hear nothing. The wait makes sure the list is open before the focus
            // goes.
            combo_.ShowDropDown(TRUE);
            ASSERT_TRUE(uitest::WaitFor([&] { return combo_.GetDroppedState() != FALSE; }));
        }
        LoseFocus();
        EXPECT_EQ(Notices(), c.notices) << c.kind << " dropped " << c.dropped;
        combo_.hidePopup();
        combo_.DestroyWindow();
    }
}

TEST_F(UiComboBoxTest, SimpleBoxNeverDropsItsList) {
    Make(CBS_SIMPLE);
    // Checked at once through both the member and the message, which must agree.
    combo_.ShowDropDown(TRUE);
    EXPECT_FALSE(combo_.GetDroppedState());
    EXPECT_EQ(combo_.SendMessage(CB_GETDROPPEDSTATE), FALSE);
}

}  // namespace kv_uicombotest
