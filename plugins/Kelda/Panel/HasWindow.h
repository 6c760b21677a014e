#pragma once
// Whether a panel's child exists and has its window: children are made on first showing.
#include "Platform/Ui/Wnd.h"

namespace kelda {

inline bool HasWindow(const CWnd* wnd) { return wnd != nullptr && wnd->GetSafeHwnd() != 0; }

}  // namespace kelda
