#pragma once
// The grid's layout mode, the selected pane and the mode a maximised pane returns to. While a
// pane is maximised the grid counts the panes of the saved mode.
#include "plugins/Lumet/Grid/LayoutModes.h"

namespace lumet {

class LayoutState {
public:
    int Mode() const { return mode_; }
    // The mode whose panes count: the saved one while a pane is maximised.
    int CountedMode() const { return mode_ == kMaximisedMode ? saved_ : mode_; }
    int WndCount() const { return PaneCount(CountedMode()); }
    int Selected() const { return selected_; }

    void SetMode(int mode) { mode_ = mode; }
    void Select(int pane) { selected_ = pane; }
    // A double click on a pane: a maximised grid returns to its saved mode, any other
    // maximises the pane. The new mode.
    int ToggleMaximised(int pane);

private:
    int mode_ = 2;
    int saved_ = 2;
    int selected_ = 1;
};

}  // namespace lumet
