/*
 * Switches between the maximised mode and the saved one; returning leaves the selected pane
 * unchanged.
 */
#include "plugins/Lumet/Grid/LayoutState.h"

namespace lumet {

int LayoutState::ToggleMaximised(int pane) {
    if (mode_ == kMaximisedMode) {
        mode_ = saved_;
        return mode_;
    }
    selected_ = pane;
    saved_ = mode_;
    mode_ = kMaximisedMode;
    return mode_;
}

}  // namespace lumet
