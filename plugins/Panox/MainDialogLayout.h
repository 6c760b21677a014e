#pragma once
// Where the page puts its panes: the strategy pane 215 pixels wide on the left, the splitter,
// the wall view filling the rest, all three 3 pixels short of the bottom. Every resize puts
// the pane back to 215 pixels, whatever the splitter was dragged to.
#include "Platform/Ui/WinDef.h"

namespace panox {

constexpr int kStrategyPaneWidth = 215;

struct MainDialogLayout {
    RECT strategyPane{};
    RECT splitter{};
    RECT wallView{};
    int splitterLower = 0;
    int splitterUpper = 0;
};

MainDialogLayout CalcMainDialogLayout(const RECT& client);

}  // namespace panox
