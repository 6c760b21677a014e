#pragma once
// The dialog templates of the PTZ panel and its name dialogs.
#include "Platform/Ui/WinDef.h"

namespace lumet {

constexpr UINT kPtzPanelTemplate = 20015;
constexpr UINT kTourAddTemplate = 20017;

// Once per process; any later call does nothing.
void RegisterPtzTemplates();

}  // namespace lumet
