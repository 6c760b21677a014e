#pragma once
// What the alarm pop-up asks of the main frame that carries it.
#include "Platform/Ui/WinDef.h"

class IAlarmBarHost {
public:
    virtual ~IAlarmBarHost() = default;
    // The operator maximised the bar: open the alarm page (plug-in 1009) and hand it the
    // alarm event window (its MaximizeAlarm export).
    virtual void LendAlarmWindow(HWND eventWindow) = 0;
    // The bar was expanded (true) or collapsed: place the pop-up again.
    virtual void AlarmBarHeightChanged(bool expanded) = 0;
};
