#pragma once
// The tick count window code reads for its own intervals (how long a press has been held);
// tests replace it so that an interval passes without waiting.
#include <functional>

#include "Platform/Ui/WinDef.h"

// Milliseconds of a steady clock, wrapping as a 32-bit count.
DWORD GetUiTickCount();

namespace kvui {
namespace test {
// An empty function gives the answer back to the steady clock.
void SetTickProvider(std::function<DWORD()> provider);
}  // namespace test
}  // namespace kvui
