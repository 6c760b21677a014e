#pragma once
// The kit's own dialog templates, registered once by the kit's dialogs themselves.
#include "Platform/Ui/WinDef.h"

constexpr UINT kMessageTemplate = 10012;
constexpr UINT kMessageExTemplate = 157;
constexpr UINT kCommonInfoTipTemplate = 10004;
constexpr UINT kOperateTipTemplate = 183;

void RegisterKitTemplates();
