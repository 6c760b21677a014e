#pragma once
// The module's dialog templates: child windows without controls, their children made at run
// time.
#include "Platform/Ui/WinDef.h"

namespace panox {

constexpr UINT kDecodeWallTemplate = 1003;
constexpr UINT kVideoWallMgrTemplate = 1024;
constexpr UINT kDecStrategyMgrTemplate = 1025;
constexpr UINT kDecScreenSTemplate = 1019;
constexpr UINT kStrategyGroupTemplate = 1009;
constexpr UINT kMessageInfoTemplate = 1023;
constexpr UINT kLoadingTipTemplate = 184;
constexpr UINT kDecStrategyAddTemplate = 1016;
constexpr UINT kDecStrategyAddSuccessTemplate = 1017;
constexpr UINT kDecOutTourAddTemplate = 1018;
constexpr UINT kDecOutTourInfoTemplate = 1026;
constexpr UINT kDecDisTourInfoTemplate = 1027;

// Once per process; any later call does nothing.
void RegisterPanoxTemplates();
// The templates registered, then the id given: for a dialog's base, which reads its template
// as it is made.
UINT RegisteredTemplate(UINT templateId);

}  // namespace panox
