#pragma once
// What the control bar asks of camera cycling, and the cycle settings pop-up as the bar uses
// it. The grid carries the cycle operations out; the pop-up is made by the cycling side
// through the factory the page hands the bar. Without either, the bar's cycle buttons start
// nothing and the bar shows no cycle running.
#include <functional>
#include <memory>

#include "Platform/Ui/WinDef.h"

class CWnd;

namespace lumet {

class ICycleControl {
public:
    virtual ~ICycleControl() = default;
    // mode 1 the selected pane, 2 the whole grid; the interval in seconds.
    virtual void StartCycle(int mode, int interval) = 0;
    // The whole grid's cycle, or the selected pane's.
    virtual void StopCycle() = 0;
    // Whole grid: the cycle has not been stopped; one pane: the selected pane's cycle is live.
    virtual bool IsSelectedPaneCycling() = 0;
    // Pages the running cycle back or forward: the whole grid, or the selected pane when it
    // takes part.
    virtual void CyclePage(bool forward) = 0;
};

class ICycleSettings {
public:
    virtual ~ICycleSettings() = default;
    // The pop-up's window, made hidden by the factory; the bar moves it.
    virtual CWnd* Window() = 0;
    virtual bool IsShown() const = 0;
    virtual void Show(bool show) = 0;
    virtual int Mode() const = 0;
    // Seconds.
    virtual int Interval() const = 0;
    // The interval box is locked while a cycle runs.
    virtual void EnableInterval(bool enable) = 0;
};

// Makes the pop-up with the bar as parent; null when it cannot.
using CycleSettingsFactory =
    std::function<std::unique_ptr<ICycleSettings>(CWnd* bar, HMODULE skin)>;

}  // namespace lumet
