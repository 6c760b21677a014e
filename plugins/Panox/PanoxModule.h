#pragma once
// The module's start-up and what it keeps for the life of the process: the skin it loaded.
#include "Platform/Ui/WinDef.h"

class IBusiness;

namespace panox {

// Runs the start-up once (later calls answer its first result): kPlugInOk, or
// kPlugInBadHandle when there is no business interface, no skin or no style sheet; both
// failures are shown in a box. Any thread.
int StartModule(IBusiness* business);
// The skin the start-up loaded; 0 before it succeeded.
HMODULE SkinModule();
// Where the windows take their images: the module's skin, else the style sheet's, else the
// current resource module.
HMODULE ImageModule();

}  // namespace panox
