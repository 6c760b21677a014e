#pragma once
// The module's start-up and the skin it loaded, kept for the life of the process.
#include "Platform/Ui/WinDef.h"

class IBusiness;

namespace rewa {

// Runs once, in the first InitPlugIn (later calls answer its first result): kPlugInOk, or
// kPlugInBadHandle when there is no business interface, no skin or no style sheet. Any thread.
int StartModule(IBusiness* business);
// 0 before the start-up succeeded.
HMODULE SkinModule();

}  // namespace rewa
