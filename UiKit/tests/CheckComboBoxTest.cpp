// The check combo box: its display text, the item-0 rule, the messages of the drop-down list.
#include "UiKit/CheckComboBox.h"
#include "UiKit/tests/KitTestSupport.h"

namespace kv_checkcomboboxtest {

// Drives a check combo box with three items, 全部, A and B, through calls, messages and presses, and
// checks its ticks, its text and what its parent hears. The parent's hook counts CBN_SELCHANGE in
// selChanges_, while Toggles first runs the event queue and then reads the toggle messages from
// the parent's record. PressItem goes through the drop-down list, where item 0 ticks or clears
// everything and a press on another item clears item 0. SetCheck and the Space key leave that rule
// out.
class CheckComboBoxTest : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        ASSERT_TRUE(parent_.CreatePopup(CRect(100, 100, 400, 400)));
        parent_.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
                EXPECT_EQ(LOWORD(wParam), 31);
                EXPECT_EQ(lParam, static_cast<LPARAM>(combo_.GetSafeHwnd()));
                ++selChanges_;
            }
        };
        parent_.ShowWindow(SW_SHOW);
        // No owner-draw or string flag is passed; the first test expects Create to add them.
        ASSERT_TRUE(
            combo_.Create(WS_CHILD | WS_VISIBLE | 0x2, CRect(10, 10, 160, 32), &parent_, 31));
        combo_.AddString("全部");
        combo_.AddString("A");
        combo_.AddString("B");
    }
    void TearDown() override {
        // The provider belongs to the class, not to one combo, so a lambda left here would reach
        // the next test.
        CCheckComboBox::SetListSeparatorProvider(nullptr);
        combo_.DestroyWindow();
        parent_.DestroyWindow();
        KitTest::TearDown();
    }
    // A press in the middle of an item of the dropped-down list.
    void PressItem(int index) {
        combo_.ShowDropDown(true);
        CWnd* list = combo_.GetListBox();
        ASSERT_NE(list, nullptr);
        // With rows 20 high, item 2 gives 1 + 40 + 10 = 51, the middle of the third row.
        const int y = 1 + index * combo_.GetItemHeight() + combo_.GetItemHeight() / 2;
        Mouse(*list, QEvent::MouseButtonPress, 30, y, Qt::LeftButton);
        Mouse(*list, QEvent::MouseButtonRelease, 30, y, Qt::LeftButton);
    }
    // Does not empty the record, so a test that wants later messages alone clears parent_.received
    // itself.
    std::vector<uitest::Received> Toggles() {
        QCoreApplication::processEvents();
        return parent_.Of(CCheckComboBox::kCheckToggledMessage);
    }

    uitest::RecordingWnd parent_;
    CCheckComboBox combo_;
    int selChanges_ = 0;
};

TEST_F(CheckComboBoxTest, CreateMakesAnOwnerDrawnDropDownListWithStrings) {
    EXPECT_EQ(combo_.GetStyle() & 0xF, CBS_DROPDOWNLIST);
    EXPECT_TRUE(combo_.GetStyle() & CBS_OWNERDRAWVARIABLE);
    EXPECT_TRUE(combo_.GetStyle() & CBS_HASSTRINGS);
    EXPECT_EQ(combo_.GetCheck(1), 0);  // new items start unchecked
}

TEST_F(CheckComboBoxTest, FieldJoinsCheckedTextsWithTheListSeparatorAndASpace) {
    struct Case {
        const char* separator;
        const char* shown;
    };
    // An empty separator falls back to the semicolon, and the blanks after the comma give way to
    // the one space the field adds.
    const Case cases[] = {{";", "A; B"}, {"", "A; B"}, {",  ", "A, B"}, {"|", "A| B"}};
    combo_.SetCheck(1, 1);
    combo_.SetCheck(2, 1);
    for (const Case& c : cases) {
        // The lambda keeps its own copy of the text, as the provider stays set after this round of
        // the loop.
        const std::string separator = c.separator;
        CCheckComboBox::SetListSeparatorProvider([separator] { return separator; });
        combo_.SetCheck(2, 1);  // the text is rebuilt after a change
        EXPECT_EQ(combo_.GetWindowText(), c.shown) << "separator '" << c.separator << "'";
    }
    combo_.SetCheck(1, 0);
    combo_.SetCheck(2, 0);
    EXPECT_EQ(combo_.GetWindowText(), "");
}

TEST_F(CheckComboBoxTest, WindowTextMessagesCopyWhatFitsAndReturnTheFullLength) {
    combo_.SetCheck(1, 1);
    combo_.SetCheck(2, 1);
    EXPECT_EQ(combo_.SendMessage(WM_GETTEXTLENGTH), 4);
    // Three bytes hold two characters and the closing null, hence "A;", while the result still
    // counts all four characters of "A; B".
    char buffer[3] = {'x', 'x', 'x'};
    EXPECT_EQ(combo_.SendMessage(WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_STREQ(buffer, "A;");
    EXPECT_EQ(combo_.SendMessage(WM_GETTEXT, 10, 0), 0);
}

TEST_F(CheckComboBoxTest, SetCheckOnAMissingItemFailsAndKeepsTheText) {
    combo_.SetCheck(1, 1);
    EXPECT_EQ(combo_.GetWindowText(), "A");
    EXPECT_EQ(combo_.SetCheck(3, 1), CB_ERR);
    EXPECT_EQ(combo_.SetCheck(-1, 1), CB_ERR);
    EXPECT_EQ(combo_.GetWindowText(), "A");
}

TEST_F(CheckComboBoxTest, CheckingAllChecksEveryItemAndSaysAllAlone) {
    combo_.SetCheck(1, 1);
    combo_.SetCheck(2, 1);
    PressItem(0);
    EXPECT_EQ(combo_.GetCheck(0), 1);
    EXPECT_EQ(combo_.GetCheck(1), 1);
    EXPECT_EQ(combo_.GetCheck(2), 1);
    EXPECT_EQ(combo_.GetWindowText(), "全部");
    const auto toggles = Toggles();
    ASSERT_EQ(toggles.size(), 1u);
    // wParam carries the item and lParam its new state.
    EXPECT_EQ(toggles[0].wParam, 0u);
    EXPECT_EQ(toggles[0].lParam, 1);
    EXPECT_EQ(selChanges_, 4);  // the toggle, then one per item
    // Releasing the button left the list open.
    EXPECT_TRUE(combo_.GetDroppedState());
    // Clearing "全部" clears everything.
    PressItem(0);
    EXPECT_EQ(combo_.GetCheck(2), 0);
    EXPECT_EQ(combo_.GetWindowText(), "");
}

TEST_F(CheckComboBoxTest, TouchingAnotherItemClearsAll) {
    for (int i = 0; i < 3; ++i) combo_.SetCheck(i, 1);
    PressItem(2);
    EXPECT_EQ(combo_.GetCheck(2), 0);
    EXPECT_EQ(combo_.GetCheck(0), 0);
    EXPECT_EQ(combo_.GetWindowText(), "A");
    const auto toggles = Toggles();
    ASSERT_EQ(toggles.size(), 1u);
    EXPECT_EQ(toggles[0].wParam, 2u);
    EXPECT_EQ(toggles[0].lParam, 0);
    // One notice for the pressed item; neither the three SetCheck calls nor the clearing of item 0
    // adds to the count.
    EXPECT_EQ(selChanges_, 1);
}

TEST_F(CheckComboBoxTest, SpaceTogglesTheHighlightedItemOnly) {
    combo_.SetCheck(0, 1);
    PressItem(2);  // highlights B, clears "全部" and checks B
    combo_.SetCheck(0, 1);
    // Delivers the press's toggle message before the record is cleared; left in the queue, it
    // would turn up in Toggles at the end and fail the test.
    QCoreApplication::processEvents();
    selChanges_ = 0;
    parent_.received.clear();
    combo_.GetListBox()->SendMessage(WM_CHAR, VK_SPACE, 1);
    EXPECT_EQ(combo_.GetCheck(2), 0);
    EXPECT_EQ(combo_.GetCheck(0), 1);  // no item-0 rule
    EXPECT_EQ(selChanges_, 1);
    EXPECT_TRUE(Toggles().empty());
}

TEST_F(CheckComboBoxTest, PressBelowTheLastItemChangesNothing) {
    combo_.AddString("C");
    combo_.ShowDropDown(true);
    CWnd* list = combo_.GetListBox();
    CRect client;
    list->GetClientRect(&client);
    combo_.DeleteString(3);  // the list is now taller than its items
    // The list was opened with four rows, so its bottom edge now lies where row 3 was, below the
    // last item.
    Mouse(*list, QEvent::MouseButtonPress, 30, client.bottom - 2, Qt::LeftButton);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(combo_.GetCheck(i), 0);
    EXPECT_EQ(selChanges_, 0);
    EXPECT_TRUE(Toggles().empty());
}

}  // namespace kv_checkcomboboxtest
