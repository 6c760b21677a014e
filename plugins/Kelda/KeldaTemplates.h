#pragma once
// The module's dialog templates: child windows without controls, their children made at run
// time and sized by their parents' layouts.
#include "Platform/Ui/WinDef.h"

namespace kelda {

constexpr UINT kRecordManagerTemplate = 1000;
constexpr UINT kRecordDownloadTemplate = 1004;
constexpr UINT kDeviceGroupTemplate = 1005;
constexpr UINT kRecordSelectorTemplate = 1006;
constexpr UINT kRecordInfoViewTemplate = 1007;
constexpr UINT kDownloadListTemplate = 1008;
constexpr UINT kRecordConfigTemplate = 1013;
constexpr UINT kClientRecordPlanTemplate = 1015;
constexpr UINT kSaveAsTemplate = 1016;  // a popup, 285 x 82 dialog units

// Once per process; any later call does nothing.
void RegisterKeldaTemplates();

}  // namespace kelda
