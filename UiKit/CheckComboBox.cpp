/*
 * Keeps the items with their check words, derives the field's text from them, and paints both the
 * closed field and the rows of the drop-down. A change to the items or checks only clears
 * text_valid_; RebuildText joins the texts again when painting or a text query next asks. A click
 * on the field runs ShowDropDown, which makes the list window on first use and records this
 * control in g_activeCombo. The list reaches its data through that pointer and calls back into
 * SetCheck, DrawItem and NotifySelChange.
 */
#include "UiKit/CheckComboBox.h"

#include <QFontMetrics>
#include <QWidget>
#include <cstring>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/Pen.h"
#include "UiKit/CheckComboList.h"

namespace kvcheckcombobox {

// Process-wide, as one drop-down is open at a time.
CCheckComboBox* g_activeCombo = nullptr;
// Shared by all combo boxes and asked when a text is rebuilt, not when a cached one is returned.
std::function<std::string()> g_separatorProvider;

constexpr int kArrowWidth = 17;
const char* const kAll = "全部";

// Returns at most 10 bytes of the provider's answer, with trailing blanks replaced by exactly one
// space: ";" and ";  " both give "; ". An empty answer falls back to ";", while one made only of
// blanks ends as a single space.
std::string Separator() {
    std::string sep = g_separatorProvider ? g_separatorProvider() : std::string(";");
    if (sep.size() > 10) sep.resize(10);
    if (sep.empty()) sep = ";";
    while (!sep.empty() && (sep.back() == ' ' || sep.back() == '\t')) sep.pop_back();
    return sep + " ";
}

// The font cell height plus external leading, as the item metrics count it.
int LineHeight(const QFont& font) {
    const QFontMetrics metrics(font);
    return metrics.height() + metrics.leading();
}

// Centres a square two pixels smaller than the shorter side of the box. A 22 by 16 box gives side
// 14, offset 4 across and 1 down; its tick runs from (2,7) through (5,10) to (12,3) within the
// square.
void DrawCheckBox(CDC* dc, const CRect& box, bool checked) {
    const int side = std::min(box.Width(), box.Height()) - 2;
    if (side < 4) return;
    CRect square(box.left + (box.Width() - side) / 2, box.top + (box.Height() - side) / 2, 0, 0);
    square.right = square.left + side;
    square.bottom = square.top + side;
    dc->FillSolidRect(&square, RGB(255, 255, 255));
    dc->Draw3dRect(&square, RGB(112, 112, 112), RGB(112, 112, 112));
    if (!checked) return;
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(square.left + side / 5, square.top + side / 2);
    dc->LineTo(square.left + side * 2 / 5, square.top + side * 3 / 4);
    dc->LineTo(square.right - side / 5, square.top + side / 4);
    // The pen is local, so the context must have its old pen back before this one is destroyed.
    dc->SelectObject(old);
}

}  // namespace kvcheckcombobox

CCheckComboBox::CCheckComboBox() = default;

// The list looks its combo box up through this pointer, so it must not outlive the object. The
// comparison keeps another combo box's registration intact.
CCheckComboBox::~CCheckComboBox() {
    if (kvcheckcombobox::g_activeCombo == this) kvcheckcombobox::g_activeCombo = nullptr;
}

BOOL CCheckComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // The combo kind lies within the low four bits, so they are cleared before the drop-down list
    // kind is set; the caller's other bits stay.
    style = (style & ~0xFu) | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;
    if (!CreateEx(0, nullptr, "", style, rect, parent, id)) return FALSE;
    // Replaces the default height of 16 with one measured from the font. A font set later changes
    // the row height only when MeasureItem runs again.
    MeasureItem(&item_height_);
    return TRUE;
}

// A null text is stored as an empty one. Unlike SetCheck, the string operations do not ask for a
// repaint.
int CCheckComboBox::AddString(const char* text) {
    items_.push_back(Item{text != nullptr ? text : "", 0});
    text_valid_ = false;
    return GetCount() - 1;
}

// An index outside 0 to the count, such as -1, appends instead of failing, so the returned index
// can differ from the one given.
int CCheckComboBox::InsertString(int index, const char* text) {
    if (index < 0 || index > GetCount()) return AddString(text);
    items_.insert(items_.begin() + index, Item{text != nullptr ? text : "", 0});
    text_valid_ = false;
    return index;
}

// Returns the number of items left, not the index removed.
int CCheckComboBox::DeleteString(int index) {
    if (index < 0 || index >= GetCount()) return CB_ERR;
    items_.erase(items_.begin() + index);
    text_valid_ = false;
    return GetCount();
}

void CCheckComboBox::ResetContent() {
    items_.clear();
    text_valid_ = false;
}

std::string CCheckComboBox::GetLBText(int index) const {
    if (index < 0 || index >= GetCount()) return std::string();
    return items_[index].text;
}

// Changes this one item and tells nobody: the rule that item 0 stands for all is applied by the
// list's PressAt, not here. Any value other than 0 counts as checked.
int CCheckComboBox::SetCheck(int index, int check) {
    if (index < 0 || index >= GetCount()) return CB_ERR;
    items_[index].data = static_cast<uintptr_t>(check);
    text_valid_ = false;
    // Checks may be set before the window exists; then there is nothing to repaint.
    if (GetSafeHwnd() != 0) Invalidate(TRUE);
    return 0;
}

int CCheckComboBox::GetCheck(int index) const {
    if (index < 0 || index >= GetCount()) return CB_ERR;
    return static_cast<int>(items_[index].data);
}

// Fills the mutable cache, which is why const readers can call it. With "A" and "C" checked and
// ";" as separator the text is "A; C". The comparison is with the whole text so far, so "全部" ends
// the loop only when it comes first.
void CCheckComboBox::RebuildText() const {
    if (text_valid_) return;
    const std::string sep = kvcheckcombobox::Separator();
    std::string text;
    for (const Item& item : items_) {
        if (item.data == 0) continue;
        if (!text.empty()) text += sep;
        text += item.text;
        // "全部" alone says everything.
        if (text == kvcheckcombobox::kAll) break;
    }
    text_ = text;
    text_valid_ = true;
}

std::string CCheckComboBox::GetWindowText() const {
    RebuildText();
    return text_;
}

// The text is computed from the items and not stored as window text, so both text queries are
// answered here. Lengths count bytes.
LRESULT CCheckComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETTEXT) {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr) return 0;
        RebuildText();
        if (wParam > 0) {
            // One byte of the buffer is kept for the terminator: a size of 5 takes 4 bytes of text
            // and the zero.
            const size_t n = std::min<size_t>(text_.size(), wParam - 1);
            std::memcpy(buffer, text_.data(), n);
            buffer[n] = '\0';
        }
        return static_cast<LRESULT>(text_.size());
    }
    if (message == WM_GETTEXTLENGTH) {
        RebuildText();
        return static_cast<LRESULT>(text_.size());
    }
    return CWndT<QWidget>::WindowProc(message, wParam, lParam);
}

// Hiding keeps the list window for the next opening. If the window cannot be made, the combo box
// does not become the active one.
void CCheckComboBox::ShowDropDown(bool show) {
    if (!show) {
        if (list_ != nullptr && list_->GetSafeHwnd() != 0) list_->ShowWindow(SW_HIDE);
        return;
    }
    if (list_ == nullptr) list_ = std::make_unique<CCheckComboList>();
    if (list_->GetSafeHwnd() == 0 && !list_->CreateList(this)) return;
    // Set before the list is moved and shown, because its painting and hit testing find the items
    // through this pointer.
    kvcheckcombobox::g_activeCombo = this;
    CRect field;
    GetWindowRect(&field);
    // At least one row, at most kVisibleItems: 25 items of height 18 give 10 * 18 + 2 = 182
    // pixels, the 2 being the frame's top and bottom lines. An empty list shows one blank row.
    const int shown = std::max(1, std::min(GetCount(), kVisibleItems));
    list_->MoveWindow(field.left, field.bottom, field.Width(), shown * item_height_ + 2);
    list_->SetHighlight(-1);
    list_->ShowWindow(SW_SHOW);
    list_->Invalidate(FALSE);
}

bool CCheckComboBox::GetDroppedState() const {
    return list_ != nullptr && list_->GetSafeHwnd() != 0 && list_->IsWindowVisible();
}

CWnd* CCheckComboBox::GetListBox() const { return list_.get(); }

CCheckComboBox* CCheckComboBox::GetActiveCombo() { return kvcheckcombobox::g_activeCombo; }

void CCheckComboBox::SetListSeparatorProvider(std::function<std::string()> provider) {
    kvcheckcombobox::g_separatorProvider = std::move(provider);
}

// One pixel above and below the line: a line height of 16 gives 18. The result also goes into
// item_height_, so Create can pass that member itself.
void CCheckComboBox::MeasureItem(int* itemHeight) {
    const QFont font = GetFont() != nullptr ? GetFont()->GetQFont() : QWidget::font();
    *itemHeight = kvcheckcombobox::LineHeight(font) + 2;
    item_height_ = *itemHeight;
    item_height_set_ = true;
}

// Serves two callers: OnPaint passes item -1 for the closed field, which shows the joined text
// across the whole rectangle, and the list passes real indexes, whose text starts to the right of
// the box.
void CCheckComboBox::DrawItem(LPDRAWITEMSTRUCT d) {
    CDC* dc = d->hDC;
    CRect rect(d->rcItem);
    CRect textRect = rect;
    std::string text;
    const bool field = static_cast<int>(d->itemID) < 0;
    if (field) {
        RebuildText();
        text = text_;
    } else {
        text = GetLBText(static_cast<int>(d->itemID));
        const QFont font = GetFont() != nullptr ? GetFont()->GetQFont() : QWidget::font();
        const int w = kvcheckcombobox::LineHeight(font) + 6;
        const CRect box(0, rect.top + 1, w, rect.bottom - 1);
        textRect.left = w;
        dc->SetBkColor(GetSysColor(COLOR_WINDOW));
        dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        kvcheckcombobox::DrawCheckBox(dc, box, GetCheck(static_cast<int>(d->itemID)) != 0);
    }
    // The selection colours fill textRect only, so in a list row the box column keeps the window
    // background.
    const bool selected = (d->itemState & ODS_SELECTED) != 0;
    const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    dc->SetBkColor(back);
    dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc->FillSolidRect(&textRect, back);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = dc->SelectObject(GetFont());
    dc->DrawText(" " + text, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
    if (selected && (d->itemState & ODS_FOCUS) != 0) {
        dc->Draw3dRect(&textRect, RGB(0, 0, 0), RGB(0, 0, 0));
    }
}

void CCheckComboBox::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
    dc.Draw3dRect(&client, RGB(122, 122, 122), RGB(122, 122, 122));
    DRAWITEMSTRUCT d;
    d.CtlType = ODT_COMBOBOX;
    d.CtlID = GetDlgCtrlID();
    // Becomes negative when DrawItem casts it to int, which selects the field. The rectangle
    // leaves out the frame and the arrow's 17 pixels.
    d.itemID = static_cast<UINT>(-1);
    d.itemAction = ODA_DRAWENTIRE;
    d.hwndItem = GetSafeHwnd();
    d.hDC = &dc;
    d.rcItem = CRect(client.left + 1, client.top + 1, client.right - kvcheckcombobox::kArrowWidth,
                     client.bottom - 1);
    DrawItem(&d);
    // The drop-down arrow.
    const CRect arrow(client.right - kvcheckcombobox::kArrowWidth, client.top + 1, client.right - 1,
                      client.bottom - 1);
    dc.FillSolidRect(&arrow, GetSysColor(COLOR_3DFACE));
    const int cx = arrow.left + arrow.Width() / 2;
    const int cy = arrow.top + arrow.Height() / 2 - 1;
    // Four one-pixel rows, 7, 5, 3 and 1 wide, each starting one pixel further right, form a
    // triangle pointing down around cx.
    for (int i = 0; i < 4; ++i)
        dc.FillSolidRect(cx - 3 + i, cy + i - 1, 7 - 2 * i, 1, RGB(60, 60, 60));
}

// OnPaint fills the whole client area, so erasing first would only add flicker.
BOOL CCheckComboBox::OnEraseBkgnd(CDC*) { return TRUE; }

void CCheckComboBox::OnLButtonDown(UINT, CPoint) { ShowDropDown(!GetDroppedState()); }

// The list is a popup created without a parent, so it is destroyed here explicitly. Its object
// stays in list_ until the combo box itself goes.
void CCheckComboBox::OnDestroy() {
    if (list_ != nullptr && list_->GetSafeHwnd() != 0) list_->DestroyWindow();
    if (kvcheckcombobox::g_activeCombo == this) kvcheckcombobox::g_activeCombo = nullptr;
    CWndT<QWidget>::OnDestroy();
}

// Sent, not posted, so the parent's handler has run when this returns. The message names the
// control, not the item that changed.
void CCheckComboBox::NotifySelChange() {
    if (CWnd* parent = GetParent()) {
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_SELCHANGE),
                            static_cast<LPARAM>(GetSafeHwnd()));
    }
}
