/*
 * Places, switches and fills the windows of a search panel; it keeps no state, so the caller owns
 * the windows and the row ids.
 */
#include "plugins/Common/SearchPanelParts.h"

void LayOutSearchPanel(const CRect& client, CWnd& search, CWnd& tree, CListCtrl& list) {
    const CRect& c = client;
    if (search.GetSafeHwnd() != 0)
        search.MoveWindow(CRect(c.left + 3, c.top + 3, c.right - 3, c.top + 25));
    // In a client of 200 x 300 at the origin the box spans y 3 to 25 and the body 28 to 300.
    const CRect body(c.left, c.top + 28, c.right, c.bottom);
    if (tree.GetSafeHwnd() != 0) tree.MoveWindow(&body);
    if (list.GetSafeHwnd() != 0) {
        list.MoveWindow(&body);
        list.SetColumnWidth(0, c.Width() - 10);
    }
}

void ShowSearchResults(bool searching, CTreeCtrl& tree, CWnd& list) {
    if (searching) {
        tree.ShowWindow(SW_HIDE);
        list.ShowWindow(SW_SHOW);
        return;
    }
    list.ShowWindow(SW_HIDE);
    tree.ShowWindow(SW_SHOW);
    if (tree.GetRootItem() != 0) tree.SelectItem(tree.GetRootItem());
}

void FillResultRows(CListCtrl& list, const std::vector<std::pair<std::string, std::string>>& rows,
                    std::vector<std::string>& ids) {
    list.DeleteAllItems();
    ids.clear();
    for (const auto& [id, name] : rows) {
        // The size of ids is the next row's index, so ids[i] belongs to the row inserted at i.
        list.InsertItem(static_cast<int>(ids.size()), name.c_str());
        ids.push_back(id);
    }
}
