/*
 * Adds to the standard edit by stepping into its messages: typed digits are tested before the edit
 * sees them, the colour request also centres the line, and the frame is drawn after the edit's own
 * painting. The font is only a description until OnCreate builds it, so SetEditFont must come
 * before Create. The tooltip is made on first use and lives on the messages PreTranslateMessage
 * relays.
 */
#include "UiKit/CustomEdit.h"

#include <QFontMetrics>
#include <cstdlib>
#include <cstring>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/WindowHandle.h"

namespace kvcustomedit {
constexpr int kToolTipWidth = 400;
constexpr UINT kToolId = 1;
}  // namespace kvcustomedit

CCustomEdit::CCustomEdit() { SetEditFont(13, "宋体"); }

BOOL CCustomEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    parent_ = parent != nullptr ? parent->GetSafeHwnd() : 0;
    return CEdit::Create(style, rect, parent, id);
}

// Starts from a fresh description, so nothing of an earlier font remains. The copy stops one byte
// short of the array to leave room for the terminator.
void CCustomEdit::SetEditFont(int height, const char* face) {
    font_description_ = LOGFONT();
    font_description_.lfHeight = height;
    if (face != nullptr) std::strncpy(font_description_.lfFaceName, face, LF_FACESIZE - 1);
}

CCustomEdit& CCustomEdit::SetMaxNumber(int maximum) {
    max_number_ = maximum;
    return *this;
}

void CCustomEdit::EnsureToolTip() {
    if (tooltip_.IsCreated()) return;
    tooltip_.Create(this);
    tooltip_.Activate(FALSE);
    tooltip_.SetMaxTipWidth(kvcustomedit::kToolTipWidth);
}

// The tool is added once, on the first text; later calls replace its text. A null text changes
// nothing.
void CCustomEdit::SetToolTipText(const char* text, BOOL activate) {
    if (text == nullptr) return;
    EnsureToolTip();
    if (tooltip_.GetToolCount() == 0) {
        CRect client;
        GetClientRect(&client);
        tooltip_.AddTool(this, text, &client, kvcustomedit::kToolId);
    }
    tooltip_.UpdateTipText(text, this, kvcustomedit::kToolId);
    tooltip_.Activate(activate);
}

void CCustomEdit::ActivateToolTip(BOOL activate) {
    if (tooltip_.GetToolCount() > 0) tooltip_.Activate(activate);
}

BOOL CCustomEdit::PreTranslateMessage(MSG* msg) {
    if (tooltip_.IsCreated()) tooltip_.RelayEvent(msg);
    return CEdit::PreTranslateMessage(msg);
}

// With a maximum of 100 and "10" in the field, '0' gives 100 and passes, while '1' gives 101 and
// is refused. Backspace and other characters that are not digits pass.
bool CCustomEdit::DigitOverLimit(UINT character) const {
    if (!(GetStyle() & ES_NUMBER) || max_number_ < 1 || character < '0' || character > '9')
        return false;
    // The digit counts as typed at the end. Read without atoi's overflow: a text beyond the
    // maximum already is over it whatever follows.
    const long long current = std::strtoll(GetWindowText().c_str(), nullptr, 10);
    if (current > max_number_) return true;
    return current * 10 + static_cast<long long>(character - '0') > max_number_;
}

LRESULT CCustomEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Returning here swallows the character; only typed input is tested.
    if (message == WM_CHAR && DigitOverLimit(static_cast<UINT>(wParam))) return 0;
    return CEdit::WindowProc(message, wParam, lParam);
}

BOOL CCustomEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_CTLCOLOREDIT) return CEdit::OnChildNotify(message, wParam, lParam, result);
    if (CDC* dc = reinterpret_cast<CDC*>(wParam)) dc->SetTextColor(text_colour_);
    const QFontMetrics metrics(font());
    const int lineHeight = metrics.height() + std::max(0, metrics.leading());
    CRect rect;
    GetClientRect(&rect);
    // A client height of 30 and a line of 16 give 7, so the text rectangle runs from 7 to 23. It
    // is worked out at each colour request and so follows changes of size or font.
    const long shrink = (rect.Height() - lineHeight) / 2;
    rect.DeflateRect(0, shrink);
    SetRect(&rect);
    if (result != nullptr) *result = 0;
    return TRUE;
}

int CCustomEdit::OnCreate(LPCREATESTRUCT cs) {
    if (CEdit::OnCreate(cs) == -1) return -1;
    // The message carries the address of font_, so that member must stay alive while the edit uses
    // it.
    if (font_.CreateFontIndirect(&font_description_))
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(&font_), TRUE);
    return 0;
}

void CCustomEdit::OnDestroy() {
    CEdit::OnDestroy();
    // Deleted after the base class has finished, as the edit may use the font until then.
    font_.DeleteObject();
}

void CCustomEdit::OnPaint() {
    CEdit::OnPaint();
    // The one-pixel frame in the frame colour, where the edit's border stands.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.Draw3dRect(&client, frame_colour_, frame_colour_);
}

void CCustomEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // Without a recorded parent nobody hears of the key.
    if (parent_ != 0) {
        ::PostMessage(parent_, kKeyMessage, key,
                      MAKELPARAM(static_cast<int>(repeat), static_cast<int>(flags)));
    }
    // The edit still handles the key itself. The notice above is posted, so it waits in the queue
    // meanwhile.
    CEdit::OnKeyDown(key, repeat, flags);
}
