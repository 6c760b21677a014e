#pragma once
// Where the strategy pane puts its two sections: each header 24 pixels high with its button
// at its right, the open sections sharing what the headers leave; a closed section's panel
// has an empty rectangle.
#include "Platform/Ui/Geometry.h"

namespace panox {

struct StrategyPaneLayout {
    CRect cameraHeader, cameraButton, devicePanel;
    CRect strategyHeader, strategyButton, strategyTree;
};

StrategyPaneLayout CalcStrategyPaneLayout(const CRect& client, bool cameraOpen,
                                          bool strategyOpen);

}  // namespace panox
