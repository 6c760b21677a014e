#pragma once
// The module's frame (its start-up, run once, and its plug-in objects by handle) and what the
// start-up keeps for the life of the process: the skin it loaded.
#include "Platform/Ui/WinDef.h"

class CDecodeWall;
template <typename Manager>
class ModuleFrame;

namespace panox {

// A module whose skin or style sheet is missing gives no handle; both failures are shown in a
// box.
ModuleFrame<CDecodeWall>& Frame();
// The skin the start-up loaded; 0 before it succeeded.
HMODULE SkinModule();
// Where the windows take their images: the module's skin, else the style sheet's, else the
// current resource module.
HMODULE ImageModule();

}  // namespace panox
