/*
 * Gives QComboBox the window-style calls the login dialog uses, converting text with
 * kvui::ToQString and kvui::FromQString on its way in and out.
 */
#include "Client/Login/ComboBox.h"

#include <QLineEdit>

#include "Platform/Ui/GuiText.h"

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    setEditable((style & kDropDownList) == kDropDown);
    return CreateEx(0, "COMBOBOX", "", style, rect, parent, id);
}

int CComboBox::InsertString(int index, const char* text) {
    // An index outside 0 to count() appends: with three items, both -1 and 9 become 3.
    const int at = index < 0 || index > count() ? count() : index;
    insertItem(at, kvui::ToQString(text != nullptr ? text : ""));
    return at;
}

int CComboBox::SetCurSel(int index) {
    if (index >= count())
        return -1;
    setCurrentIndex(index);
    // Clearing the selection of an editable box must also empty its edit text.
    if (index < 0 && isEditable())
        setEditText(QString());
    return index;
}

std::string CComboBox::GetLBText(int index) const {
    return index < 0 || index >= count() ? std::string() : kvui::FromQString(itemText(index));
}

std::string CComboBox::GetWindowText() const {
    return kvui::FromQString(isEditable() ? currentText() : (currentIndex() < 0 ? QString() : currentText()));
}

void CComboBox::SetWindowText(const char* text) {
    if (isEditable())
        setEditText(kvui::ToQString(text != nullptr ? text : ""));
}
