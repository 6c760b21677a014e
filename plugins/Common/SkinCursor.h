#pragma once
// A cursor drawn into the skin (resource type "cursor", its hot spot in the middle) set on a
// window; the arrow when the skin lacks it.
#include "Platform/Ui/WinDef.h"

class CWnd;

namespace plugin {

void SetSkinCursor(CWnd& wnd, HMODULE skin, int cursorId);

}  // namespace plugin
