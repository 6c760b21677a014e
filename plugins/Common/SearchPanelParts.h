#pragma once
// What the device panels with a search box share: the box along the top with the tree and the
// result list in the same place below it, the switch between the two as a keyword comes and
// goes, and the result rows filled from a search.
#include <string>
#include <utility>
#include <vector>

#include "Platform/Ui/ListCtrl.h"
#include "Platform/Ui/TreeCtrl.h"
#include "Platform/Ui/Wnd.h"

// The box is 22 pixels high, 3 in from the edges; the tree and the list fill what is below.
void LayOutSearchPanel(const CRect& client, CWnd& search, CWnd& tree, CListCtrl& list);
// While a keyword stands the list shows in the tree's place; back on the tree its root is
// selected.
void ShowSearchResults(bool searching, CTreeCtrl& tree, CWnd& list);
// Rows are (camera id, name): the names go into the list, ids gets the camera of each row.
void FillResultRows(CListCtrl& list, const std::vector<std::pair<std::string, std::string>>& rows,
                    std::vector<std::string>& ids);
