#pragma once
// The control bar's cycling as the page joins it: the grid's cycle operations behind the
// bar's cycle seam, and the cycle settings pop-up made for the bar.
#include "plugins/Lumet/Bars/ICycleControl.h"

class CDlgVideoView;

namespace lumet {

class GridCycleControl : public ICycleControl {
public:
    explicit GridCycleControl(CDlgVideoView& grid) : grid_(grid) {}
    void StartCycle(int mode, int interval) override;
    void StopCycle() override;
    bool IsSelectedPaneCycling() override;
    void CyclePage(bool forward) override;

private:
    CDlgVideoView& grid_;
};

// Makes the pop-up (CDlgCycleConfig) hidden, with the bar as parent.
CycleSettingsFactory CycleConfigFactory();

}  // namespace lumet
