#pragma once
// Where the control bar and the tool bar put their controls for a client rectangle: the
// transport buttons around the bar's centre, the tool buttons counted from the right edge.
#include <utility>
#include <vector>

#include "Platform/Ui/Geometry.h"

namespace spoolet {

// Each control's id and place; ids that share a place (play and pause, the two list buttons,
// the two on-top buttons) are listed each.
using BarPlaces = std::vector<std::pair<UINT, CRect>>;

// The seek bar's place is given the id 0.
BarPlaces ComputeControlBarLayout(const CRect& client);
// The status text's place is given the id of the status text (3007).
BarPlaces ComputeToolBarLayout(const CRect& client);

}  // namespace spoolet
