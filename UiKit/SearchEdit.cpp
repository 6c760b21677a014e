/*
 * Builds a search box out of a static control that paints its own frame and hosts an edit and a
 * clear button. The first paint creates both children, so the resource module and the sheet's base
 * edit style must be ready by then; later paints move the children into place. Their notifications
 * come back through OnCommand, which keeps hint_cleared_ in step with the focus and passes the
 * trimmed text to the parent. The flag is needed because hint and typed text live in the same
 * edit.
 */
#include "UiKit/SearchEdit.h"

#include <algorithm>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Pen.h"
#include "UiKit/SkinXml.h"

const char* const CSearchEdit::kHint = "搜索...";

namespace kvsearchedit {
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL;
constexpr long kFrameLines = 2;
constexpr long kClearWidth = 14;
constexpr DWORD kClearStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_MULTILINE | BS_OWNERDRAW;

std::string Trim(const std::string& text) {
    const char* const blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    // For " ab " first is 1 and the last non-blank is 2, so the length is 2 - 1 + 1 = 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
// Moves a child only when its place changed: a move repaints the child, and a child's paint
// paints the box beneath it, which would place the child again, without end.
void Place(CWnd& parent, CWnd& child, const CRect& rect) {
    CRect now;
    child.GetWindowRect(&now);
    parent.ScreenToClient(&now);
    if (now != rect) child.MoveWindow(&rect, TRUE);
}

}  // namespace kvsearchedit

BOOL CSearchEdit::CreateEx(DWORD exStyle, const char* className, const char* windowName,
                           DWORD style, const RECT& rect, CWnd* parent, UINT id, void* param) {
    // The static's type is a number in the low style bits, not a set of flags: the caller's type
    // must be cleared first, or the OR would blend two types into a third.
    return CStatic::CreateEx(exStyle, className, windowName,
                             (style & ~SS_TYPEMASK) | SS_OWNERDRAW | SS_NOTIFY, rect, parent, id,
                             param);
}

void CSearchEdit::SetColors(COLORREF inner, COLORREF outer, COLORREF third) {
    // Only stored: new frame colours show from the next paint on.
    inner_colour_ = inner;
    outer_colour_ = outer;
    third_colour_ = third;
}

void CSearchEdit::OnPaint() {
    CPaintDC dc(this);
    // Fills the record an owner-draw message would bring, so that all drawing goes through the
    // virtual DrawItem.
    DRAWITEMSTRUCT item;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID());
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = GetSafeHwnd();
    item.hDC = &dc;
    GetClientRect(&item.rcItem);
    DrawItem(&item);
}

void CSearchEdit::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    CDC* dc = drawItem->hDC;
    CRect rect(drawItem->rcItem);
    if (dc != nullptr) {
        CPen outer(PS_SOLID, 1, outer_colour_);
        CPen inner(PS_SOLID, 1, inner_colour_);
        // A DC's own brush is white: the box is white inside its frame.
        CBrush* oldBrush = dc->SelectObject(GetStockBrush(WHITE_BRUSH));
        CPen* oldPen = dc->SelectObject(&outer);
        dc->Rectangle(&rect);
        CRect innerRect = rect;
        innerRect.DeflateRect(1, 1);
        dc->SelectObject(&inner);
        dc->Rectangle(&innerRect);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    if (edit_.GetSafeHwnd() != 0) {
        // Inside the two frame lines, which the edit's own background would cover.
        CRect editRect = rect;
        editRect.DeflateRect(kvsearchedit::kFrameLines, kvsearchedit::kFrameLines);
        editRect.top = rect.top + 3;
        editRect.right = rect.right - 20;
        kvsearchedit::Place(*this, edit_, editRect);
        edit_.ShowWindow(SW_SHOW);
    } else {
        TextStyle style;
        // Without this style in the sheet the record stays at font size 0, empty face and black.
        SkinXml::GetInstance()->GetBaseEditStyle(style);
        edit_.SetEditFont(style.fontSize, style.fontFace.c_str());
        edit_.SetTextColor(style.textColor.ToColorRef());
        edit_.SetBorderColor(RGB(255, 255, 255));
        // Created with no size; the branch above places it on the next paint.
        edit_.Create(kvsearchedit::kEditStyle, CRect(0, 0, 0, 0), this, kEditId);
        edit_.SendMessage(EM_LIMITTEXT, kTextLimit);
        edit_.SetWindowText(kHint);
    }
    const std::string text = TrimmedText();
    if (text.empty() || text == kHint) ShowClearButton(false);
    if (clear_button_.GetSafeHwnd() == 0) {
        clear_button_.Create("", kvsearchedit::kClearStyle, CRect(0, 0, 0, 0), this,
                             kClearButtonId);
        clear_button_.SetToolTipText("清除", TRUE);
        // Takes the module as it stands at the first paint; a later SetResourceModule does not
        // reload the picture.
        clear_button_.LoadImageFromResource(resource_module_, kClearImage);
        clear_button_.ShowWindow(SW_HIDE);
    }
    // As wide as its picture, inside the frame: a narrower place cut the picture's right edge.
    const long width =
        std::max(kvsearchedit::kClearWidth, static_cast<long>(clear_button_.GetFrameWidth()));
    // With rect.right 200 and a picture 18 wide the button spans 180 to 198, starting just where
    // the edit ends (200 - 20).
    const long right = rect.right - kvsearchedit::kFrameLines;
    kvsearchedit::Place(*this, clear_button_,
                        CRect(right - width, rect.top + 4, right, rect.bottom));
}

std::string CSearchEdit::TrimmedText() const {
    // Before the first paint the edit has no window, and its text counts as empty.
    if (edit_.GetSafeHwnd() == 0) return std::string();
    return kvsearchedit::Trim(edit_.GetWindowText());
}

void CSearchEdit::SendSearch(const std::string& text) {
    // SendMessage returns only once the parent has handled the message, so the pointer into text
    // holds throughout; a posted message would outlive the string.
    if (CWnd* parent = GetParent())
        parent->SendMessage(kSearchMessage, reinterpret_cast<WPARAM>(text.c_str()), 0);
}

void CSearchEdit::ShowClearButton(bool show) {
    if (clear_button_.GetSafeHwnd() != 0) clear_button_.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

BOOL CSearchEdit::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A notification packs the control's id into the low word and its code into the high one.
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kClearButtonId && code == BN_CLICKED) {
        OnClearClicked();
        return TRUE;
    }
    if (id == kEditId) {
        switch (code) {
            case EN_SETFOCUS:
                OnEditSetFocus();
                return TRUE;
            case EN_KILLFOCUS:
                OnEditKillFocus();
                return TRUE;
            case EN_CHANGE:
                OnEditChange();
                return TRUE;
            default:
                break;
        }
    }
    return CStatic::OnCommand(wParam, lParam);
}

void CSearchEdit::OnEditSetFocus() {
    // Once the flag is set, coming back into the box keeps what was typed; only the hint is wiped.
    if (hint_cleared_ || edit_.GetSafeHwnd() == 0) return;
    hint_cleared_ = true;
    edit_.SetWindowText("");
    ShowClearButton(false);
}

void CSearchEdit::OnEditKillFocus() {
    // Tests the raw text, not the trimmed one: blanks alone count as input and keep the hint away.
    if (edit_.GetSafeHwnd() == 0 || !edit_.GetWindowText().empty()) return;
    // Reset so that the next focus removes the hint again.
    hint_cleared_ = false;
    edit_.SetWindowText(kHint);
    ShowClearButton(true);
}

void CSearchEdit::OnEditChange() {
    const std::string text = TrimmedText();
    ShowClearButton(!text.empty() && text != kHint);
    // An emptied box is reported too, as an empty string.
    SendSearch(text);
}

// Empties the edit before giving it the focus, and sends the now empty text itself instead of
// relying on a change notification.
void CSearchEdit::OnClearClicked() {
    edit_.SetWindowText("");
    edit_.SetFocus();
    SendSearch(TrimmedText());
    ShowClearButton(false);
}
