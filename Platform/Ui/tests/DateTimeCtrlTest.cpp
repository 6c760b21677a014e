/*
 * Tests a date and time picker from both sides: times set by the program must be shown and read
 * back without telling the parent, while changes made by the user must reach it through WM_NOTIFY.
 * The fixture gives each test a visible parent and a picker with id 3002, and the parent keeps the
 * times reported to it. User input arrives as clicks and keys on the picker's widget. Opening and
 * closing of the calendar is waited for rather than checked at once.
 */
#include <gtest/gtest.h>


#include "Platform/Ui/DateTimeCtrl.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"

namespace kv_uidatetimetest {

// A parent that keeps the times its picker reports.
class PickerParent : public uitest::RecordingWnd {
public:
    // lParam points to a structure whose header tells the kind of notice; st is read only once the
    // code says that it is a date change. The time is copied, so the list does not depend on the
    // sender's structure after the message.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NOTIFY) {
            const auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(lParam);
            if (change->nmhdr.code == DTN_DATETIMECHANGE && wParam == 3002)
                reported.push_back(change->st);
        }
        return RecordingWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<SYSTEMTIME> reported;
};

// Sets only the six fields the tests compare and does not check them against the calendar, so a
// date such as 29 February 2023 can be built on purpose.
SYSTEMTIME Fields(int y, int mo, int d, int h, int mi, int s) {
    SYSTEMTIME t;
    t.wYear = static_cast<WORD>(y);
    t.wMonth = static_cast<WORD>(mo);
    t.wDay = static_cast<WORD>(d);
    t.wHour = static_cast<WORD>(h);
    t.wMinute = static_cast<WORD>(mi);
    t.wSecond = static_cast<WORD>(s);
    return t;
}

class UiDateTimeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent_.CreatePopup(CRect(100, 100, 400, 300)));
        parent_.ShowWindow(SW_SHOW);
        ASSERT_TRUE(picker_.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(85, 5, 245, 25),
                                   &parent_, 3002));
    }
    // The calendar is closed first, since a test that stopped at a failed assertion may have left
    // it open; then the picker goes before its parent.
    void TearDown() override {
        picker_.CloseDropDown();
        picker_.DestroyWindow();
        parent_.DestroyWindow();
    }
    void Key(Qt::Key key) {
        kvtest::Key(picker_, key);
    }
    // The user opens the calendar with the button at the picker's right end.
    void ClickArrow() {
        QWidget* w = picker_.GetQWidget();
        kvtest::Click(w, QPoint(w->width() - 6, w->height() / 2));
    }
    PickerParent parent_;
    CDateTimeCtrl picker_;
};

TEST_F(UiDateTimeCtrlTest, TimeSetIsShownInItsFormatAndReadBack) {
    struct Case {
        const char* format;
        SYSTEMTIME set;
        std::string shown;
    };
    // The second row sets 23:59:59 under a format that shows only the date: the time must survive
    // unseen, because all six fields are compared after reading back.
    const Case cases[] = {
        {"yyyy/MM/dd", Fields(2024, 3, 5, 0, 0, 0), "2024/03/05"},
        {"yyyy/MM/dd", Fields(2024, 12, 31, 23, 59, 59), "2024/12/31"},
        {"yyyy-MM-dd HH:mm:ss", Fields(2024, 3, 5, 14, 7, 9), "2024-03-05 14:07:09"},
        {"yyyy-MM-dd HH:mm:ss", Fields(2000, 2, 29, 0, 0, 0), "2000-02-29 00:00:00"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(picker_.SetFormat(c.format));
        ASSERT_TRUE(picker_.SetTime(&c.set));
        EXPECT_EQ(picker_.GetWindowText(), c.shown);
        SYSTEMTIME read;
        ASSERT_EQ(picker_.GetTime(&read), GDT_VALID);
        EXPECT_EQ(std::vector<int>(
                      {read.wYear, read.wMonth, read.wDay, read.wHour, read.wMinute, read.wSecond}),
                  std::vector<int>({c.set.wYear, c.set.wMonth, c.set.wDay, c.set.wHour,
                                    c.set.wMinute, c.set.wSecond}))
            << c.shown;
        time_t seconds = 0;
        ASSERT_EQ(picker_.GetTime(seconds), GDT_VALID);
        // 86400 seconds are one day, so 2024/12/31 23:59:59 moves into the next year and the hour
        // must still read 23.
        ASSERT_TRUE(picker_.SetTime(seconds + 86400));
        EXPECT_EQ(picker_.GetTime(&read), GDT_VALID);
        EXPECT_EQ(read.wHour, c.set.wHour) << "a day later keeps the hour";
    }
    // 2023 is no leap year, so the date is refused; the 2000-02-29 row above is the valid
    // counterpart.
    const SYSTEMTIME impossible = Fields(2023, 2, 29, 0, 0, 0);
    EXPECT_FALSE(picker_.SetTime(&impossible));
    EXPECT_FALSE(picker_.SetTime(static_cast<const SYSTEMTIME*>(nullptr)));
    EXPECT_TRUE(parent_.reported.empty()) << "the program's times tell nobody";
}

TEST_F(UiDateTimeCtrlTest, ChangeByTheUserNotifiesTheParentWithTheNewTime) {
    struct Case {
        const char* format;
        Qt::Key key;
        int year;
    };
    const Case cases[] = {
        {"yyyy/MM/dd", Qt::Key_Up, 2025},
        {"yyyy/MM/dd", Qt::Key_Down, 2023},
        {"yyyy-MM-dd HH:mm:ss", Qt::Key_Up, 2025},
    };
    // After SetTime the arrow keys step the year: from 2024, Key_Up gives 2025 and Key_Down 2023,
    // and the day stays 5.
    for (const Case& c : cases) {
        picker_.SetFormat(c.format);
        const SYSTEMTIME start = Fields(2024, 3, 5, 14, 7, 9);
        picker_.SetTime(&start);
        // Drops what earlier cases reported, so the size of 1 below counts this key press alone.
        parent_.reported.clear();
        Key(c.key);
        ASSERT_EQ(parent_.reported.size(), 1u) << c.format;
        EXPECT_EQ(parent_.reported[0].wYear, c.year);
        EXPECT_EQ(parent_.reported[0].wDay, 5);
        SYSTEMTIME now;
        picker_.GetTime(&now);
        EXPECT_EQ(now.wYear, c.year);
    }
}

// In the panel case only the parent is hidden and the picker is never told directly, yet its
// calendar must close as well.
TEST_F(UiDateTimeCtrlTest, DropDownClosesWhenThePickerOrItsPanelHides) {
    struct Case {
        const char* hidden;
        std::function<void()> hide;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"panel", [&] { parent_.ShowWindow(SW_HIDE); }, [&] { parent_.ShowWindow(SW_SHOW); }},
        {"picker", [&] { picker_.ShowWindow(SW_HIDE); }, [&] { picker_.ShowWindow(SW_SHOW); }},
    };
    for (const Case& c : cases) {
        picker_.SetFormat("yyyy/MM/dd");
        EXPECT_FALSE(picker_.IsDroppedDown());
        ClickArrow();
        ASSERT_TRUE(uitest::WaitFor([&] { return picker_.IsDroppedDown() != FALSE; })) << c.hidden;
        c.hide();
        EXPECT_TRUE(uitest::WaitFor([&] { return picker_.IsDroppedDown() == FALSE; })) << c.hidden;
        // The window is shown again because the next case has to click the picker.
        c.show();
    }
}

// The operator types into each field: the year first, then, after the separator's key moves
// on, the month and the day; the parent hears of the new day.
TEST_F(UiDateTimeCtrlTest, TypingIntoEachFieldTakesTheTypedDate) {
    picker_.SetFormat("yyyy/MM/dd");
    SYSTEMTIME start = Fields(2024, 3, 5, 0, 0, 0);
    ASSERT_TRUE(picker_.SetTime(&start));
    // A click on the year, where Qt would put a text cursor among its digits.
    QWidget* w = picker_.GetQWidget();
    kvtest::Click(w, QPoint(12, w->height() / 2));
    for (const char* typed : {"2019", "/", "11", "/", "23"}) {
        // One key press per character, with digits mapped by value: '9' gives Key_0 + 9. The slash
        // is typed as a key of its own and moves to the next field.
        for (const char* c = typed; *c != 0; ++c) {
            const Qt::Key key = *c == '/' ? Qt::Key_Slash : static_cast<Qt::Key>(Qt::Key_0 + (*c - '0'));
            kvtest::Key(picker_, key, Qt::NoModifier, QString(QChar(*c)), true);
        }
    }
    SYSTEMTIME shown;
    ASSERT_EQ(picker_.GetTime(&shown), GDT_VALID);
    EXPECT_EQ(picker_.GetWindowText(), "2019/11/23");
    EXPECT_EQ(shown.wYear, 2019);
    EXPECT_EQ(shown.wMonth, 11);
    EXPECT_EQ(shown.wDay, 23);
    ASSERT_FALSE(parent_.reported.empty());
    // Dates on the way to the final one may be reported too, so only the last report is checked,
    // not their number.
    EXPECT_EQ(parent_.reported.back().wDay, 23);
    // Home and the arrows go from field to field, each whole.
    Key(Qt::Key_Home);
    kvtest::Type(w, "2021");
    Key(Qt::Key_Right);
    kvtest::Type(w, "02");
    // Home went to the year and Right to the month; the day was not typed again and keeps its 23.
    EXPECT_EQ(picker_.GetWindowText(), "2021/02/23");
}

}  // namespace kv_uidatetimetest
