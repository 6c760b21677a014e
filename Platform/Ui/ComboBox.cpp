/*
 * Gives QComboBox the Win32 combo box interface, through methods and through CB_ messages that
 * WindowProc forwards to those same methods. ApplyKind sets up the list, edit and style sheet from
 * the style bits before the window is created. Methods that alter the items or selection hold a
 * ProgramChange guard, which lets the signal handlers tell the program's changes from the user's.
 * Notices to the parent all leave through NotifyParent.
 */
#include "Platform/Ui/ComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QRegularExpressionValidator>
#include <cstring>

#include "Platform/Ui/GuiText.h"

namespace kvcombo {

// One above Qt::UserRole, which QComboBox uses for its own user data, so the two cannot overwrite
// each other.
constexpr int kItemDataRole = Qt::UserRole + 1;

QString Text(const char* gbk) { return kvui::ToQString(gbk != nullptr ? gbk : ""); }

// The search starts at the box itself and climbs through its parents, so the property may sit on
// any ancestor.
bool InDrawnArrowWindow(const QWidget* box) {
    for (const QWidget* w = box; w != nullptr; w = w->parentWidget())
        if (w->property(CComboBox::kDrawnArrowProperty).toBool()) return true;
    return false;
}

}  // namespace kvcombo

CComboBox::CComboBox() {
    // Only the user's choice of another item is a selection change; what the program selects
    // tells nobody, and a key that stays on the same item changes nothing.
    QObject::connect(this, &QComboBox::currentIndexChanged, this,
                     [this](int) { user_changed_ = !program_change_; });
    // Qt emits activated after currentIndexChanged, and also when the user picks the item already
    // current. Going from item 2 to item 3 sets the flag and sends one notice; picking item 3
    // again finds it false and sends none.
    QObject::connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        if (!user_changed_) return;
        user_changed_ = false;
        NotifyParent(CBN_SELCHANGE);
    });
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, "COMBOBOX", "", style, rect, parent, id);
}

BOOL CComboBox::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                         const RECT& rect, CWnd* parent, UINT id, void* param) {
    // ApplyKind works from the style argument, because the base CreateEx that receives the style
    // runs after it.
    ApplyKind(style);
    return CWnd::CreateEx(exStyle, className, windowName, style, rect, parent, id, param);
}

void CComboBox::ApplyKind(DWORD style) {
    // A new window starts empty, as one made after DestroyWindow must.
    const ProgramChange change(this);
    clear();
    const DWORD kind = style & CBS_KINDMASK;
    setEditable(kind == CBS_SIMPLE || kind == CBS_DROPDOWN);
    QLineEdit* edit = lineEdit();
    // Creating the window again may keep the same edit, and connecting twice would send each
    // notice twice. Leaving the editable kinds discards the edit; the QPointer then goes null and
    // the next edit is connected afresh.
    if (edit != nullptr && edit != watched_edit_) {
        watched_edit_ = edit;
        // A user's edit, never the program's, is an edit notice.
        QObject::connect(edit, &QLineEdit::textEdited, this, [this] {
            NotifyParent(CBN_EDITUPDATE);
            NotifyParent(CBN_EDITCHANGE);
        });
    }
    // The simple kind has no button: its list stays below the edit, out of sight.
    const QString simpleSheet = QStringLiteral(
        "QComboBox{padding-right:0px;}QComboBox::drop-down{width:0px;border:none;}"
        "QComboBox::down-arrow{image:none;width:0px;}");
    if (kind == CBS_SIMPLE)
        setStyleSheet(simpleSheet);
    else if (styleSheet() == simpleSheet)
        setStyleSheet(QString());
}

void CComboBox::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    if (Kind() == CBS_SIMPLE || !kvcombo::InDrawnArrowWindow(this)) return;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect button =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    if (button.width() < 5 || button.height() < 3) return;
    // A small solid triangle in the middle of the button, grey while the box is disabled.
    const int half = 4;
    // The triangle is 8 wide and 4 high. For a 20 by 20 button at (100, 0) the centre is (110, 10)
    // and the corners are (106, 8), (114, 8) and (110, 12).
    const QPointF centre(button.left() + button.width() / 2.0, button.top() + button.height() / 2.0);
    const QPointF points[3] = {{centre.x() - half, centre.y() - half / 2.0},
                               {centre.x() + half, centre.y() - half / 2.0},
                               {centre.x(), centre.y() + half / 2.0}};
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? QColor(0, 0, 0) : QColor(128, 128, 128));
    painter.drawPolygon(points, 3);
}

int CComboBox::InsertString(int index, const char* text) {
    // QComboBox can select an item by itself when an empty box gets its first one; the guard keeps
    // that from counting as the user's choice.
    const ProgramChange change(this);
    if (index > count()) return CB_ERR;
    // With 3 items, -1 and 3 both append at position 3, while 4 has already been refused.
    const int at = index < 0 ? count() : index;
    insertItem(at, kvcombo::Text(text));
    return at;
}

int CComboBox::AddString(const char* text) {
    const ProgramChange change(this);
    if (!(GetStyle() & CBS_SORT)) return InsertString(-1, text);
    const QString item = kvcombo::Text(text);
    // Stops at the first item that sorts after the new one, ignoring case, so equal texts keep
    // their order of arrival. Adding "banana" to "apple", "Pear" gives 1. This relies on the items
    // already being in order, which InsertString does not ensure.
    int at = 0;
    while (at < count() && QString::compare(itemText(at), item, Qt::CaseInsensitive) <= 0) ++at;
    insertItem(at, item);
    return at;
}

int CComboBox::DeleteString(UINT index) {
    const ProgramChange change(this);
    // The index is unsigned, so a -1 passed in becomes a huge value and is refused here too.
    if (index >= static_cast<UINT>(count())) return CB_ERR;
    removeItem(static_cast<int>(index));
    return count();
}

void CComboBox::ResetContent() {
    const ProgramChange change(this);
    clear();
    if (isEditable()) setEditText(QString());
}

int CComboBox::SetCurSel(int index) {
    const ProgramChange change(this);
    if (index >= count() || index < 0) {
        setCurrentIndex(-1);
        if (isEditable()) setEditText(QString());
        // A negative index comes back unchanged, so -1 returns -1, the same value as CB_ERR; the
        // result alone does not tell clearing from failure.
        return index < 0 ? index : CB_ERR;
    }
    setCurrentIndex(index);
    return index;
}

std::string CComboBox::GetLBText(int index) const {
    return index < 0 || index >= count() ? std::string() : kvui::FromQString(itemText(index));
}

// Counts GBK bytes without the terminator, not characters: two Chinese characters give 4.
int CComboBox::GetLBTextLen(int index) const {
    if (index < 0 || index >= count()) return CB_ERR;
    return static_cast<int>(GetLBText(index).size());
}

DWORD_PTR CComboBox::GetItemData(int index) const {
    if (index < 0 || index >= count()) return static_cast<DWORD_PTR>(CB_ERR);
    // An item whose data was never set gives 0, as an empty QVariant converts to that.
    return itemData(index, kvcombo::kItemDataRole).value<quintptr>();
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
    if (index < 0 || index >= count()) return CB_ERR;
    setItemData(index, QVariant::fromValue<quintptr>(data), kvcombo::kItemDataRole);
    return 0;
}

// The limit belongs to the current edit, so this must come after creation with an editable kind.
// It counts Qt's UTF-16 units, not GBK bytes, and setMaxLength cuts text that is already longer.
BOOL CComboBox::LimitText(int chars) {
    QLineEdit* edit = lineEdit();
    if (edit == nullptr) return FALSE;
    edit->setMaxLength(chars <= 0 || chars > 32767 ? 32767 : chars);
    return TRUE;
}

void CComboBox::SetEditDigitsOnly(bool digitsOnly) {
    QLineEdit* edit = lineEdit();
    if (edit == nullptr) return;
    // Having a validator at all is the record of the digits-only state, so another validator on
    // this edit would be taken for it.
    const bool has = edit->validator() != nullptr;
    if (digitsOnly == has) return;
    if (!digitsOnly) {
        // setValidator does not take ownership; the validator is a child of the edit and would
        // stay until the edit goes unless deleted here.
        delete edit->validator();
        edit->setValidator(nullptr);
        return;
    }
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
}

void CComboBox::ShowDropDown(BOOL show) {
    if (show)
        showPopup();
    else
        hidePopup();
}

BOOL CComboBox::GetDroppedState() const { return view()->isVisible() ? TRUE : FALSE; }

void CComboBox::showPopup() {
    // Qt opens the list through this virtual for mouse and keys as well, so returning here keeps
    // it shut for them too.
    if (Kind() == CBS_SIMPLE) return;
    QComboBox::showPopup();
}

std::string CComboBox::GetWindowText() const {
    return kvui::FromQString(isEditable() ? currentText()
                                          : (currentIndex() < 0 ? QString() : currentText()));
}

void CComboBox::SetWindowText(const char* text) {
    if (isEditable()) setEditText(kvcombo::Text(text));
}

LRESULT CComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    switch (message) {
        case CB_ADDSTRING:
            return AddString(text);
        case CB_INSERTSTRING:
            // Going through intptr_t turns a -1 that was sent as a WPARAM back into -1, which
            // InsertString takes as append.
            return InsertString(static_cast<int>(static_cast<intptr_t>(wParam)), text);
        case CB_DELETESTRING:
            return DeleteString(static_cast<UINT>(wParam));
        case CB_RESETCONTENT:
            ResetContent();
            return 0;
        case CB_GETCOUNT:
            return GetCount();
        case CB_GETCURSEL:
            return GetCurSel();
        case CB_SETCURSEL:
            return SetCurSel(static_cast<int>(static_cast<intptr_t>(wParam)));
        case CB_GETLBTEXTLEN:
            return GetLBTextLen(static_cast<int>(wParam));
        case CB_GETLBTEXT: {
            // The caller's buffer holds GetLBTextLen + 1 bytes, as it always had to.
            const int index = static_cast<int>(wParam);
            if (index < 0 || index >= count() || lParam == 0) return CB_ERR;
            const std::string item = GetLBText(index);
            // Copies the terminator as well but leaves it out of the result: a 4-byte text writes
            // 5 bytes and returns 4.
            std::memcpy(reinterpret_cast<char*>(lParam), item.c_str(), item.size() + 1);
            return static_cast<LRESULT>(item.size());
        }
        case CB_GETITEMDATA:
            return static_cast<LRESULT>(GetItemData(static_cast<int>(wParam)));
        case CB_SETITEMDATA:
            return SetItemData(static_cast<int>(wParam), static_cast<DWORD_PTR>(lParam));
        case CB_LIMITTEXT:
            return LimitText(static_cast<int>(wParam));
        case CB_SHOWDROPDOWN:
            ShowDropDown(static_cast<BOOL>(wParam));
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return GetDroppedState();
        default:
            return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CComboBox::OnSetFocus(CWnd* old) {
    CWnd::OnSetFocus(old);
    NotifyParent(CBN_SETFOCUS);
}

void CComboBox::OnKillFocus(CWnd* next) {
    CWnd::OnKillFocus(next);
    // Its own list dropping down takes the focus from the box without the user leaving it.
    if (GetDroppedState()) return;
    NotifyParent(CBN_KILLFOCUS);
}

// Packs the control id in the low word and the notice in the high word: id 5 with CBN_KILLFOCUS
// gives 0x00040005. Nothing is sent while the box has no handle or no parent.
void CComboBox::NotifyParent(UINT code) {
    if (GetSafeHwnd() == 0) return;
    if (CWnd* parent = GetParent()) {
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code),
                            static_cast<LPARAM>(GetSafeHwnd()));
    }
}
