/*
 * Gives Qt's date-time editor an interface of SYSTEMTIME fields and time_t values, and reports the
 * user's edits to the parent window. The editor's change signal leads to OnUserChange unless
 * program_change_ is up; SetFormat and SetTime raise that flag around their own changes. Mouse,
 * key and focus handling selects whole fields through SelectSection, and advanced_ carries one
 * fact from a key press to the next.
 */
#include "Platform/Ui/DateTimeCtrl.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMouseEvent>

#include "Platform/Ui/GuiText.h"

#include <algorithm>

namespace kvdatetime {

// wDayOfWeek is not read. Fields out of range, such as month 13, make an invalid value, which
// SetTime refuses.
QDateTime FromSystemTime(const SYSTEMTIME& t) {
    return QDateTime(QDate(t.wYear, t.wMonth, t.wDay),
                     QTime(t.wHour, t.wMinute, t.wSecond, t.wMilliseconds), Qt::LocalTime);
}

SYSTEMTIME ToSystemTime(const QDateTime& value) {
    const QDate d = value.date();
    const QTime t = value.time();
    SYSTEMTIME out;
    out.wYear = static_cast<WORD>(d.year());
    out.wMonth = static_cast<WORD>(d.month());
    // Qt counts Monday as 1 up to Sunday as 7; the remainder turns 7 into 0.
    out.wDayOfWeek = static_cast<WORD>(d.dayOfWeek() % 7);
    out.wDay = static_cast<WORD>(d.day());
    out.wHour = static_cast<WORD>(t.hour());
    out.wMinute = static_cast<WORD>(t.minute());
    out.wSecond = static_cast<WORD>(t.second());
    out.wMilliseconds = static_cast<WORD>(t.msec());
    return out;
}

}  // namespace kvdatetime

CDateTimeCtrl::CDateTimeCtrl() {
    setCalendarPopup(true);
    setTimeSpec(Qt::LocalTime);
    QObject::connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!program_change_) OnUserChange();
    });
}

BOOL CDateTimeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, "SysDateTimePick32", "", style, rect, parent, id);
}

BOOL CDateTimeCtrl::SetFormat(const char* format) {
    if (format == nullptr) return FALSE;
    program_change_ = true;
    setDisplayFormat(kvui::ToQString(format));
    program_change_ = false;
    return TRUE;
}

DWORD CDateTimeCtrl::GetTime(LPSYSTEMTIME time) const {
    if (time == nullptr || !dateTime().isValid()) return GDT_ERROR;
    *time = kvdatetime::ToSystemTime(dateTime());
    return GDT_VALID;
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* time) {
    if (time == nullptr) return FALSE;
    const QDateTime value = kvdatetime::FromSystemTime(*time);
    if (!value.isValid()) return FALSE;
    // The change signal arrives while setDateTime runs, so the flag must stay up across the call,
    // or the parent would hear of the program's own change.
    program_change_ = true;
    setDateTime(value);
    program_change_ = false;
    return TRUE;
}

DWORD CDateTimeCtrl::GetTime(time_t& time) const {
    if (!dateTime().isValid()) return GDT_ERROR;
    time = static_cast<time_t>(dateTime().toSecsSinceEpoch());
    return GDT_VALID;
}

BOOL CDateTimeCtrl::SetTime(time_t time) {
    // Going through the fields shares the other overload's check and flag. When clocks go back,
    // two instants an hour apart give the same fields, so GetTime cannot tell them apart.
    const SYSTEMTIME fields = kvdatetime::ToSystemTime(
        QDateTime::fromSecsSinceEpoch(static_cast<qint64>(time), Qt::LocalTime));
    return SetTime(&fields);
}

BOOL CDateTimeCtrl::IsDroppedDown() const {
    QCalendarWidget* calendar = calendarWidget();
    // A calendar whose window is the picker itself is no drop-down; without that test
    // CloseDropDown would hide the picker.
    return calendar != nullptr && calendar->window() != this && calendar->window()->isVisible();
}

void CDateTimeCtrl::CloseDropDown() {
    if (IsDroppedDown()) calendarWidget()->window()->hide();
}

std::string CDateTimeCtrl::GetWindowText() const { return kvui::FromQString(text()); }

void CDateTimeCtrl::hideEvent(QHideEvent* event) {
    CloseDropDown();
    QDateTimeEdit::hideEvent(event);
}

void CDateTimeCtrl::SelectSection(int index) {
    if (sectionCount() <= 0) return;
    // Left on the first field asks for -1 and stays at 0. The return above matters: with no
    // sections the upper bound would lie below the lower, which std::clamp does not allow.
    index = std::clamp(index, 0, sectionCount() - 1);
    setCurrentSectionIndex(index);
    setSelectedSection(sectionAt(index));
}

// Qt puts a text cursor where the field was clicked, and typing then adds to the field's
// digits, which a full field refuses: the field is selected instead.
void CDateTimeCtrl::mousePressEvent(QMouseEvent* event) {
    QDateTimeEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && currentSection() != QDateTimeEdit::NoSection)
        SelectSection(currentSectionIndex());
}

// A field that is typed full moves on to the next by itself; the separator or the right arrow
// that an operator types after it then stays in that next field instead of skipping it.
void CDateTimeCtrl::keyPressEvent(QKeyEvent* event) {
    // The mark counts for one key press only. With yyyy-MM-dd, a year typed full moves to MM; the
    // first dash then stays there, a second one goes on to dd.
    const bool advanced = advanced_;
    advanced_ = false;
    const QString text = event->text();
    const bool separator = text.size() == 1 && text[0].isPrint() && !text[0].isDigit();
    switch (event->key()) {
        case Qt::Key_Home: SelectSection(0); break;
        case Qt::Key_End: SelectSection(sectionCount() - 1); break;
        case Qt::Key_Left: SelectSection(currentSectionIndex() - 1); break;
        case Qt::Key_Right:
            if (!advanced) SelectSection(currentSectionIndex() + 1);
            break;
        default:
            if (separator) {
                if (!advanced) SelectSection(currentSectionIndex() + 1);
                break;
            }
            {
                // Comparing the index around Qt's own handling shows whether this digit moved the
                // field on.
                const int before = currentSectionIndex();
                QDateTimeEdit::keyPressEvent(event);
                advanced_ = !text.isEmpty() && text[0].isDigit() && currentSectionIndex() != before;
            }
            return;
    }
    event->accept();
}

void CDateTimeCtrl::focusInEvent(QFocusEvent* event) {
    QDateTimeEdit::focusInEvent(event);
    SelectSection(currentSectionIndex());
}

void CDateTimeCtrl::OnUserChange() {
    if (GetSafeHwnd() == 0) return;
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    NMDATETIMECHANGE change;
    change.nmhdr.hwndFrom = GetSafeHwnd();
    change.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    change.nmhdr.code = DTN_DATETIMECHANGE;
    // A failed read leaves st at its zeros and puts GDT_ERROR in dwFlags. The record is a local,
    // so its address is good only during this call.
    change.dwFlags = GetTime(&change.st);
    parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()),
                        reinterpret_cast<LPARAM>(&change));
}
