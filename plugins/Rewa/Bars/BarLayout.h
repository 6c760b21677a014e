#pragma once
// Where the playback bars put their buttons, as functions of the bar's client rectangle.
#include <array>

#include "Platform/Ui/Geometry.h"

namespace rewa {

// The float bar: play and pause share a place, then stop, slower and faster; on the right
// capture, recording and sound, or, when the bar is too narrow for them, the expand button.
struct FloatBarPlaces {
    bool empty = true;
    CPoint play, stop, slower, faster;
    bool rightGroupFits = false;
    std::array<CPoint, 3> rightGroup{};
    CPoint expand;
};
FloatBarPlaces FloatBarLayout(const CRect& client);

// The control bar: the four layout buttons, stop all, full screen and the volume place.
struct CtrlBarPlaces {
    std::array<CPoint, 4> layouts{};
    CPoint stopAll, fullScreen, volume;
};
CtrlBarPlaces CtrlBarLayout(const CRect& client);

}  // namespace rewa
