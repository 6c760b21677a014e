#pragma once
// CComboBox over QComboBox, in its three kinds: a drop-down list, a drop-down with an edit, and
// the simple kind (an edit whose list never drops down; made one line high, only the edit
// shows). Texts are GBK. The CB_ requests arrive as messages too, so window code can send them.
// The parent hears in WM_COMMAND: CBN_SELCHANGE when the user picks another item (not when the
// program selects one), CBN_EDITUPDATE and CBN_EDITCHANGE when the user edits the text, and
// CBN_SETFOCUS / CBN_KILLFOCUS when the box takes or loses the focus.
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <string>

#include "Platform/Ui/WndT.h"

// Kinds in the low bits of the style, and further styles.
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_KINDMASK = 0x0003;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;

// Requests.
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr int CB_ERR = -1;

// Notices (WM_COMMAND, high word).
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_SETFOCUS = 3;
constexpr UINT CBN_KILLFOCUS = 4;
constexpr UINT CBN_EDITCHANGE = 5;
constexpr UINT CBN_EDITUPDATE = 6;

class CComboBox : public CWndT<QComboBox> {
public:
    static constexpr DWORD kDropDown = CBS_DROPDOWN;
    static constexpr DWORD kDropDownList = CBS_DROPDOWNLIST;

    CComboBox();

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id, void* param = nullptr) override;

    // At the position; -1 appends. The index of the new item, CB_ERR past the end.
    int InsertString(int index, const char* text);
    // Appends, or with CBS_SORT inserts in order.
    int AddString(const char* text);
    // The number of items left, or CB_ERR.
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const { return count(); }
    // -1 clears the selection; CB_ERR for an index past the end (the selection is cleared).
    int SetCurSel(int index);
    int GetCurSel() const { return currentIndex(); }
    std::string GetLBText(int index) const;
    int GetLBTextLen(int index) const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    // The edit takes at most this many characters; 0 lifts the limit.
    BOOL LimitText(int chars);
    // Only digits can be typed into the edit (the edit's ES_NUMBER).
    void SetEditDigitsOnly(bool digitsOnly);
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const;

    // The edit's text, or the selected item's for a list.
    std::string GetWindowText() const override;
    void SetWindowText(const char* text) override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void showPopup() override;

    // A window whose style sheet draws the drop buttons itself (which hides the style's
    // arrow) carries this property set true: the boxes inside it draw the arrow over their
    // button.
    static constexpr const char* kDrawnArrowProperty = "kvDrawnComboArrow";

protected:
    void paintEvent(QPaintEvent* event) override;
    void OnSetFocus(CWnd* old) override;
    void OnKillFocus(CWnd* next) override;

private:
    DWORD Kind() const { return GetStyle() & CBS_KINDMASK; }
    void ApplyKind(DWORD style);
    void NotifyParent(UINT code);

    // Marks what the program changes, for the selection notice.
    struct ProgramChange {
        explicit ProgramChange(CComboBox* box) : box_(box), was_(box->program_change_) {
            box_->program_change_ = true;
        }
        ~ProgramChange() { box_->program_change_ = was_; }
        CComboBox* box_;
        bool was_;
    };

    QPointer<QLineEdit> watched_edit_;  // the edit whose user edits are notified
    bool program_change_ = false;
    bool user_changed_ = false;
};
