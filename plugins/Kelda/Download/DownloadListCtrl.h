#pragma once
// The rows of the download list and the result list: the kit's list with the selection of a report list that allows
// several rows (Ctrl toggles a row, Shift takes the range from the last clicked one), and a
// right click that selects the row under it and tells the parent (WM_NOTIFY, NM_RCLICK).
#include <vector>

#include "UiKit/ListCtrlCl.h"

class CDownloadListCtrl : public CListCtrlCl {
public:
    // The selected rows, top to bottom.
    std::vector<int> SelectedRows() const;
    int GetSelectedCount() const { return static_cast<int>(SelectedRows().size()); }

protected:
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
};
