#pragma once
// What the main frame uses of the alarm windows: the alarm service login thread and the
// alarm pop-up docked to the frame's bottom edge.
#include "Platform/Ui/Geometry.h"

class CWnd;

class IFrameAlarm {
public:
    virtual ~IFrameAlarm() = default;
    // The login thread, with the frame's window as its notice target.
    virtual void StartLogin(HWND frame) = 0;
    virtual void StopLogin() = 0;
    // Makes and shows the pop-up over the frame; false when it cannot.
    virtual bool CreatePopup(CWnd* frame) = 0;
    virtual bool HasPopup() const = 0;
    virtual void DestroyPopup() = 0;
    // Over the frame's window rectangle (screen coordinates), collapsed or expanded.
    virtual void Place(const CRect& frameWindow, bool expanded) = 0;
    virtual void ShowPopup(bool show) = 0;
    virtual void EnableControls(bool enable) = 0;
    // Takes the alarm event window back from the alarm page and shows it.
    virtual void Restore() = 0;
};
