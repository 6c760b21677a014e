#pragma once
// The skin's check-box list style as the module's lists take it: header, rows and fonts.
class CListCtrlCl;

namespace kelda {

void ApplyListStyle(CListCtrlCl& list);

}  // namespace kelda
