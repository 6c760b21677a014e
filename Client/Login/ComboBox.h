#pragma once
// CComboBox: the login dialog's combo boxes over QComboBox: a drop-down with an edit (the
// user names) or a drop-down list (local addresses, media transport). Texts are GBK.
#include <QComboBox>
#include <string>

#include "Platform/Ui/WndT.h"

class CComboBox : public CWndT<QComboBox> {
public:
    // The kind in the low bits of the style.
    static constexpr DWORD kDropDown = 0x0002;
    static constexpr DWORD kDropDownList = 0x0003;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // At the position; -1 appends. The index of the new item.
    int InsertString(int index, const char* text);
    int GetCount() const { return count(); }
    // -1 clears the selection.
    int SetCurSel(int index);
    int GetCurSel() const { return currentIndex(); }
    std::string GetLBText(int index) const;
    // The edit's text, or the selected item's for a list.
    std::string GetWindowText() const override;
    void SetWindowText(const char* text) override;
};
