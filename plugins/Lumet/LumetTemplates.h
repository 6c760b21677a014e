#pragma once
// The module's dialog templates: child windows without controls, their children made at run
// time.
#include "Platform/Ui/WinDef.h"

namespace lumet {

constexpr UINT kLiveVideoTemplate = 1000;
constexpr UINT kVideoViewTemplate = 1001;

// Once per process; any later call does nothing.
void RegisterLumetTemplates();

}  // namespace lumet
