#pragma once
// CCheckBoxListCtrlCl: the owner-drawn list with a check box in the first column of every row.
// A checked row is a selected row; the highlighted row is the focused one. It tells its
// parent of left clicks (row, 1 when the row was checked or its box was hit), right clicks,
// double-clicks and the header's check-all (1 all checked, 0 all cleared).
#include "Platform/Ui/ImageList.h"
#include "UiKit/CheckBoHeaderCtrlCl.h"
#include "UiKit/ListCtrlClCore.h"

class CCheckBoxListCtrlCl : public CListCtrlClCore {
public:
    static constexpr COLORREF kFocusedRow = RGB(180, 178, 178);
    static constexpr COLORREF kRow = RGB(222, 222, 222);
    // The rows are light in every skin: a light text (the dark skin's) is drawn in this.
    static constexpr COLORREF kRowText = RGB(40, 42, 46);

    CCheckBoxListCtrlCl() : CListCtrlClCore(&header_) {}

    void SetResourceModule(HMODULE module) { module_ = module; }
    void LoadCheckImages(UINT bitmapId, int count, COLORREF mask);
    void SetCheckImages(int unchecked, int checked, int third, int fourth);
    void SetClickMessage(UINT message) { click_message_ = message; }
    void SetCheckAllMessage(UINT message) { check_all_message_ = message; }
    void SetRightClickMessage(UINT message) { right_click_message_ = message; }
    void SetDblClickMessage(UINT message) { dbl_click_message_ = message; }
    bool AreAllChecked() const;
    // The header's check box, the rows left as they are.
    void SetHeaderCheck(bool all);
    void InsertCheckColumn();
    CCheckBoHeaderCtrlCl& CheckHeader() { return header_; }
    CSize GetCheckImageSize() const { return CSize(check_width_, check_height_); }
    // The header's check-all reaches the parent through here.
    void NotifyCheckAll(bool all);

    void DrawItem(LPDRAWITEMSTRUCT draw) override;

protected:
    COLORREF CellTextColour() const override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ClearAll();
    void RightPress(CPoint point);
    void SendToParent(UINT message, WPARAM wParam, LPARAM lParam);

    CCheckBoHeaderCtrlCl header_;
    CImageList check_images_;
    int check_width_ = 0;
    int check_height_ = 0;
    int unchecked_ = 0;
    int checked_ = 0;
    int third_ = 0;
    int fourth_ = 0;
    HMODULE module_ = 0;
    UINT click_message_ = 0;
    UINT check_all_message_ = 0;
    UINT right_click_message_ = 0;
    UINT dbl_click_message_ = 0;
};
