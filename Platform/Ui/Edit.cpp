/*
 * Maps window messages onto a QLineEdit and its signals back onto notifications. A printable key
 * press becomes WM_CHAR, passes through the window procedure, and reaches Qt's own key handling in
 * DefWindowProc, so window code can see or swallow it on the way. Text and focus changes go to the
 * parent through NotifyParent. Two members carry state across these calls: program_text_ marks
 * text set by code, and typing_ holds the key event being delivered.
 */
#include "Platform/Ui/Edit.h"

#include <QKeyEvent>
#include <QPalette>

#include "Platform/Ui/Brush.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/GuiText.h"

CEdit::CEdit() {
    // Edits without WS_BORDER have no frame of their own.
    setFrame(false);
    // This signal fires for typed text and for setText alike; program_text_ is what lets
    // OnTextChanged tell them apart.
    QObject::connect(this, &QLineEdit::textChanged, this, [this] { OnTextChanged(); });
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, "EDIT", "", style, rect, parent, id);
}

BOOL CEdit::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     const RECT& rect, CWnd* parent, UINT id, void* param) {
    setReadOnly((style & ES_READONLY) != 0);
    setEchoMode((style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
    // The text goes in before the base class creates the window: NotifyParent stays silent without
    // a handle, so the initial text sends no EN_CHANGE.
    program_text_ = true;
    setText(kvui::ToQString(windowName != nullptr ? windowName : ""));
    program_text_ = false;
    return CWnd::CreateEx(exStyle, className, windowName, style, rect, parent, id, param);
}

void CEdit::SetWindowText(const char* text) {
    program_text_ = true;
    setText(kvui::ToQString(text != nullptr ? text : ""));
    program_text_ = false;
}

std::string CEdit::GetWindowText() const { return kvui::FromQString(text()); }

void CEdit::SetLimitText(UINT chars) {
    // 32767 is QLineEdit's own default maximum, so it serves as "no limit" for 0 and caps larger
    // requests.
    setMaxLength(chars == 0 || chars > 32767 ? 32767 : static_cast<int>(chars));
}

UINT CEdit::GetLimitText() const { return static_cast<UINT>(maxLength()); }

void CEdit::SetRect(LPCRECT rect) {
    if (rect == nullptr || format_rect_ == *rect) return;
    format_rect_ = *rect;
    // The rectangle becomes distances from the client edges: in a 200 x 20 client, (2, 3, 190, 20)
    // gives margins 2, 3, 10 and 0. Edges outside the client count as 0.
    CRect client;
    GetClientRect(&client);
    // Margins that change nothing must not be set again: a new margin repaints the edit.
    const QMargins margins(std::max<int>(0, rect->left), std::max<int>(0, rect->top),
                           std::max<int>(0, client.right - rect->right),
                           std::max<int>(0, client.bottom - rect->bottom));
    if (textMargins() != margins) setTextMargins(margins);
}

void CEdit::GetRect(LPRECT rect) const {
    if (rect == nullptr) return;
    // An empty rectangle means no format rectangle is in force, and the whole client area is the
    // answer.
    if (!format_rect_.IsRectEmpty()) {
        *rect = format_rect_;
        return;
    }
    GetClientRect(rect);
}

void CEdit::SetSel(int start, int end) {
    if (start == 0 && end == -1) {
        selectAll();
        return;
    }
    if (start < 0) {
        deselect();
        return;
    }
    // Qt wants a length, not an end: (2, 5) selects 3 characters, and (2, -1) in a 10-character
    // text selects the last 8.
    setSelection(start, (end < 0 ? static_cast<int>(text().size()) : end) - start);
}

LRESULT CEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case EM_LIMITTEXT:
            SetLimitText(static_cast<UINT>(wParam));
            return 0;
        case EM_SETRECT:
            SetRect(reinterpret_cast<LPCRECT>(lParam));
            return 0;
        case WM_SETFONT: {
            // The message carries a CFont pointer in wParam, not a numeric handle. With a null one
            // setFont is not called here.
            CFont* font = reinterpret_cast<CFont*>(wParam);
            SetFont(font, static_cast<BOOL>(lParam));
            if (font != nullptr) setFont(font->GetQFont());
            return 0;
        }
        default:
            return CWnd::WindowProc(message, wParam, lParam);
    }
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_CHAR) return CWnd::DefWindowProc(message, wParam, lParam);
    const bool digit = wParam >= '0' && wParam <= '9';
    // Dropping the character here covers typed and sent WM_CHAR alike; text set with SetWindowText
    // does not pass this check.
    if ((GetStyle() & ES_NUMBER) && !digit) return 0;
    // During a key press the original event is replayed, so Qt edits as it would for that key. A
    // WM_CHAR sent by code has no event behind it and is inserted as text.
    if (typing_ != nullptr)
        QLineEdit::keyPressEvent(typing_);
    else
        insert(QString(QChar(static_cast<char16_t>(wParam))));
    return 0;
}

void CEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // A printable character of the keyboard's own is a WM_CHAR; editing keys, and what an
    // input method composes, take Qt's way directly.
    if (GetSafeHwnd() == 0 || typed.size() != 1 || typed[0].unicode() < 0x20 ||
        typed[0].unicode() >= 0x7F) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Saved and restored rather than cleared, because a WM_CHAR handler can cause another key
    // press before this one ends. The pointer must not outlive the event.
    QKeyEvent* saved = typing_;
    typing_ = event;
    SendMessage(WM_CHAR, typed[0].unicode(), 1);
    typing_ = saved;
}

// Reports the erase as done; the background colour is the palette's Base, which OnPaint sets.
BOOL CEdit::OnEraseBkgnd(CDC*) { return TRUE; }

void CEdit::OnPaint() {
    // Nothing is drawn on this CDC: it only carries the text colour to the handler and back,
    // starting from the system colour.
    CDC colours;
    colours.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    LRESULT result = 0;
    bool answered = OnChildNotify(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(&colours),
                                  static_cast<LPARAM>(GetSafeHwnd()), &result) != FALSE;
    if (!answered && GetParent() != nullptr) {
        result = GetParent()->SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(&colours),
                                          static_cast<LPARAM>(GetSafeHwnd()));
        // From the parent, 0 means no answer and the palette stays as it is; any other result is
        // taken as a brush pointer.
        answered = result != 0;
    }
    if (answered) {
        QPalette colourSet = palette();
        const COLORREF c = colours.GetTextColor();
        colourSet.setColor(QPalette::Text, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
        HBRUSH brush = reinterpret_cast<HBRUSH>(result);
        // Without a usable brush only the text colour changes and Base keeps its colour.
        if (brush != nullptr && !brush->IsNull()) {
            const COLORREF b = brush->Colour();
            colourSet.setColor(QPalette::Base, QColor(GetRValue(b), GetGValue(b), GetBValue(b)));
        }
        // Only a change is set: a new palette repaints the edit.
        if (colourSet != palette()) setPalette(colourSet);
    }
    Default();
}

void CEdit::OnSetFocus(CWnd* old) {
    CWnd::OnSetFocus(old);
    NotifyParent(EN_SETFOCUS);
}

void CEdit::OnKillFocus(CWnd* next) {
    CWnd::OnKillFocus(next);
    NotifyParent(EN_KILLFOCUS);
}

void CEdit::OnTextChanged() {
    if (program_text_ && (GetStyle() & ES_MULTILINE)) return;
    NotifyParent(EN_CHANGE);
}

void CEdit::NotifyParent(UINT code) {
    if (GetSafeHwnd() == 0) return;
    if (CWnd* parent = GetParent()) {
        // The control id is in the low word and the notification code in the high word; lParam
        // tells the parent which edit it was.
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code),
                            static_cast<LPARAM>(GetSafeHwnd()));
    }
}
