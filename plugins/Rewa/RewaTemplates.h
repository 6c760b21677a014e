#pragma once
// The module's dialog templates; their controls are made at run time.
#include "Platform/Ui/WinDef.h"

namespace rewa {

constexpr UINT kPlaybackTemplate = 1000;
constexpr UINT kPlaybackViewTemplate = 1001;
constexpr UINT kFloatBarTemplate = 1002;
constexpr UINT kCtrlBarTemplate = 1004;
constexpr UINT kExpandBarTemplate = 5010;

// Once per process; any later call does nothing.
void RegisterRewaTemplates();

}  // namespace rewa
