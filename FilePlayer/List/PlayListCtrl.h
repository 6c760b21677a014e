#pragma once
// The play list's rows: the kit's list in the player's colours, each row holding its own copy
// of a play-list item, telling its parent of double clicks, right clicks and presses on rows.
#include <vector>

#include "FilePlayer/List/PlayList.h"
#include "UiKit/ListCtrlCl.h"

class CPlayListCtrl : public CListCtrlCl {
public:
    static constexpr COLORREF kRowColour = RGB(48, 54, 59);
    static constexpr COLORREF kSelectedColour = RGB(111, 125, 136);
    static constexpr COLORREF kSelectedText = RGB(208, 210, 222);

    CPlayListCtrl() = default;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    void InsertRow(int row, const PlayItem& item);
    void DeleteRow(int row);
    void DeleteAllRows();
    // The row's item; an empty one for a row out of range.
    PlayItem RowItem(int row) const;
    int FirstSelectedRow() const;

    void DrawItem(LPDRAWITEMSTRUCT draw) override;

protected:
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;

private:
    std::vector<PlayItem> items_;
    COLORREF text_colour_ = RGB(208, 210, 222);
};
