#pragma once
// The dialog templates of the windows the plug-ins share, registered once by those windows.
#include "Platform/Ui/WinDef.h"

namespace plugincommon {

// The snapshot and record tips: a pop-up with a system menu, 173 x 108 dialog units.
constexpr UINT kFileTipTemplate = 10001;

// Once per process; any later call does nothing.
void RegisterPlugInTemplates();

}  // namespace plugincommon
