#pragma once
// CDateTimeCtrl: a date and time picker over QDateTimeEdit with its calendar dropping down.
// The display format takes the picker's own letters (yyyy, MM, dd, HH, mm, ss). A change the
// user makes reaches the parent as WM_NOTIFY DTN_DATETIMECHANGE; a time the program sets tells
// nobody. Times are local calendar fields. As in any date control, its fields are whole: a
// click, Home, End or an arrow across selects a field, so that what is typed replaces it.
#include <QDateTimeEdit>
#include <ctime>

#include "Platform/Ui/WndT.h"

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0;  // 0 is Sunday
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};
using LPSYSTEMTIME = SYSTEMTIME*;

// Answers of GetTime.
constexpr DWORD GDT_ERROR = 0xFFFFFFFF;
constexpr DWORD GDT_VALID = 0;

constexpr UINT DTN_DATETIMECHANGE = static_cast<UINT>(-759);

// The record behind DTN_DATETIMECHANGE.
struct NMDATETIMECHANGE {
    NMHDR nmhdr;
    DWORD dwFlags = GDT_VALID;
    SYSTEMTIME st;
};

class CDateTimeCtrl : public CWndT<QDateTimeEdit> {
public:
    CDateTimeCtrl();

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The display format, GBK; FALSE for null.
    BOOL SetFormat(const char* format);
    DWORD GetTime(LPSYSTEMTIME time) const;
    // FALSE for null or fields that make no valid date and time.
    BOOL SetTime(const SYSTEMTIME* time);
    // Seconds since the epoch, through local calendar fields.
    DWORD GetTime(time_t& time) const;
    BOOL SetTime(time_t time);

    // The drop-down calendar's window while it is open.
    BOOL IsDroppedDown() const;
    void CloseDropDown();

    std::string GetWindowText() const override;

protected:
    // A picker that goes out of sight, with its panel or alone, takes its calendar along.
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void OnUserChange();
    void SelectSection(int index);

    bool program_change_ = false;
    bool advanced_ = false;  // the last digit typed filled its field and moved on
};
