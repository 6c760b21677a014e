#pragma once
// The one listener of the time axis: the record-bar panel, which repaints the scale and the
// sliders when the axis moves and prints the time under the pointer.
class ITimeAxisProc {
public:
    virtual ~ITimeAxisProc() = default;
    virtual void OnTimeAxisChanged() = 0;
    // Seconds after the axis start under the pointer; 0 for none.
    virtual void OnTimeAxisHover(int seconds) = 0;
};
