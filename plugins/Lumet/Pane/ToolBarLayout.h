#pragma once
// Where the pane's tool bar puts its slot buttons and its overflow button: a plain function of
// the bar's client rectangle, so that the rule reads as a table.
#include <vector>

#include "Platform/Ui/WinDef.h"

namespace lumet {

struct ToolBarPlaces {
    std::vector<POINT> buttons;  // the top-left corners of the slots that are shown, in order
    bool overflowShown = false;
    POINT overflow{};
};

constexpr int kToolButtonWidth = 24;
constexpr int kToolButtonHeight = 23;
constexpr int kOverflowButtonWidth = 12;
constexpr int kToolButtonStep = 25;
// From this width on every slot fits, right-aligned.
constexpr int kToolBarFullWidth = 160;

// For slotCount slots in the client rectangle (not empty).
ToolBarPlaces PlaceToolBar(const RECT& client, int slotCount);

}  // namespace lumet
