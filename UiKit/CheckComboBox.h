#pragma once
// CCheckComboBox: a drop-down list whose items carry check boxes, so that one field picks
// several values. The closed field shows the checked items' texts joined by the locale's list
// separator. By convention item 0 is "全部": checking or clearing it does so for every item,
// and touching any other item clears it.
//
// The owner hears WM_USER + 4100 (item, 1 checked / 0 cleared) posted for each mouse toggle
// and WM_COMMAND (id, CBN_SELCHANGE) sent after every change made in the drop-down list.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Ui/Button.h"
#include "Platform/Ui/ComboBox.h"
#include "Platform/Ui/WndT.h"

class CCheckComboList;

constexpr UINT CBN_DROPDOWN = 7;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT ODT_COMBOBOX = 3;

class CCheckComboBox : public CWndT<QWidget> {
public:
    static constexpr UINT kCheckToggledMessage = WM_USER + 4100;
    // Items shown at once in the drop-down list before it scrolls.
    static constexpr int kVisibleItems = 10;

    CCheckComboBox();
    ~CCheckComboBox() override;

    // The style's kind becomes a drop-down list, owner-drawn with strings.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The ordinary string operations; new items start unchecked.
    int AddString(const char* text);
    int InsertString(int index, const char* text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return static_cast<int>(items_.size()); }
    std::string GetLBText(int index) const;

    // The check is the item's data word. CB_ERR for an index that does not exist.
    int SetCheck(int index, int check);
    int GetCheck(int index) const;

    // The display text, rebuilt when a check changed since it was last built.
    std::string GetWindowText() const override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void ShowDropDown(bool show = true);
    bool GetDroppedState() const;
    // The drop-down list, once the control has dropped down.
    CWnd* GetListBox() const;
    int GetItemHeight() const { return item_height_; }

    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
    virtual void MeasureItem(int* itemHeight);

    // The combo box whose list dropped down last; the list acts on it.
    static CCheckComboBox* GetActiveCombo();
    // The locale's list separator as the user's settings give it (";" by default).
    static void SetListSeparatorProvider(std::function<std::string()> provider);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnDestroy() override;

private:
    friend class CCheckComboList;
    struct Item {
        std::string text;
        uintptr_t data = 0;
    };
    void RebuildText() const;
    void NotifySelChange();

    std::vector<Item> items_;
    std::unique_ptr<CCheckComboList> list_;
    mutable std::string text_;
    mutable bool text_valid_ = false;
    bool item_height_set_ = false;
    int item_height_ = 16;
};
