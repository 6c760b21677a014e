/*
 * Splits a client rectangle into two panes with a splitter between them, and works out the
 * splitter's travel limits.
 */
#include "plugins/Panox/MainDialogLayout.h"

#include "UiKit/SplitterControl.h"

namespace panox {

MainDialogLayout CalcMainDialogLayout(const RECT& client) {
    const int bottom = client.bottom - 3;
    const int split = client.left + kStrategyPaneWidth;
    const int view = split + CSplitterControl::kThickness;
    MainDialogLayout layout;
    layout.strategyPane = RECT{client.left, client.top, split, bottom};
    layout.splitter = RECT{split, client.top, view, bottom};
    layout.wallView = RECT{view, client.top, client.right, bottom};
    layout.splitterLower = client.left + 10;
    // A client from 0 to 1000 gives the limits 10 and 490.
    layout.splitterUpper = client.right / 2 - 10;
    return layout;
}

}  // namespace panox
