#pragma once
// The dialog templates of the alarm windows, registered once by the windows themselves.
#include "Platform/Ui/WinDef.h"

constexpr UINT kAlarmEventTemplate = 172;
constexpr UINT kAlarmPopupTemplate = 173;
constexpr UINT kAlarmInfoTemplate = 174;
constexpr UINT kAlarmCameraTemplate = 189;

void RegisterAlarmTemplates();
