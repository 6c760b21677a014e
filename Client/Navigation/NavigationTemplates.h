#pragma once
// The dialog templates of the floating plug-in window and its two child dialogs.
#include "Platform/Ui/WinDef.h"

constexpr UINT kDragTemplate = 178;
constexpr UINT kDragClientViewBarTemplate = 179;
constexpr UINT kDragCaptionBarTemplate = 180;

void RegisterNavigationTemplates();
