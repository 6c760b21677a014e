#pragma once
// The module's frame (its start-up, run once, and its managers by handle) and the skin the
// start-up loaded, which the page's windows read.
#include "Platform/Ui/WinDef.h"

class CLiveVideoManager;
template <typename Manager>
class ModuleFrame;

namespace lumet {

ModuleFrame<CLiveVideoManager>& Frame();
// The skin the start-up loaded; 0 before it succeeded.
HMODULE SkinModule();

}  // namespace lumet
