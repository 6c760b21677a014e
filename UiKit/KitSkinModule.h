#pragma once
// The process's skin module for the kit's windows that take none from their caller (the
// message box made without one, the common info tip). Set once the skin is loaded; any
// thread may read it.
#include "Platform/Ui/WinDef.h"

HMODULE GetKitSkinModule();
void SetKitSkinModule(HMODULE module);
