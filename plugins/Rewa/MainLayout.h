#pragma once
// Where the main dialog puts its pieces: the tab buttons along the top, then the device panel
// and the query panel of the mode on the left, the grid, the control bar and the record
// information on the right; in full screen the grid alone.
#include <array>

#include "Platform/Ui/Geometry.h"

namespace rewa {

struct MainPlaces {
    std::array<CRect, 3> tabs;  // 3001, 3003, 3004
    CRect devicePanel, query, grid, ctrlBar, recordInfo;
};

// mode: a value of g_nPlaybackTabMode.
MainPlaces MainLayout(const CRect& client, int mode, bool fullScreen);

}  // namespace rewa
