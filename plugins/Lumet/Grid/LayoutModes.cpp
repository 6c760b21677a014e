/*
 * Holds the pane count of each mode and picks modes from pane or camera counts. The functions only
 * calculate: the two plans tell the caller what to change and touch no window themselves.
 */
#include "plugins/Lumet/Grid/LayoutModes.h"

#include <algorithm>

namespace lumet {

int PaneCount(int mode) {
    switch (mode) {
        case 1:
            return 1;
        case 2:
            return 4;
        case 3:
            return 9;
        case 4:
            return 16;
        case 5:
            return 25;
        case 6:
            return 64;
        case 7:
            return 6;
        case 8:
            return 8;
        case 9:
            return 10;
        case 10:
            return 10;
        case 11:
            return 13;
        case 12:
            return 13;
        case 13:
            return 14;
        case 14:
            return 17;
        case 15:
            return 19;
        case 16:
            return 22;
        case 17:
            return 32;
        case kMaximisedMode:
            return 1;
        case 24:
            return 8;
        default:
            return 0;
    }
}

// A count between two layouts takes the next larger one: 5 gives mode 7 with six panes, and 33
// passes all the steps and gives mode 6.
int ModeForMaxPreview(int m) {
    if (m <= 0) return kNoPanesMode;
    if (m == 1) return 1;
    struct Step {
        // Must rise from step to step, as the first match wins.
        int upTo;
        int mode;
    };
    // The first range that holds m, in this order.
    static const Step steps[] = {{4, 2},   {6, 7},   {8, 8},  {9, 3},   {10, 10},
                                 {13, 12}, {14, 13}, {16, 4}, {17, 14}, {19, 15},
                                 {22, 16}, {25, 5},  {32, 17}};
    for (const Step& step : steps)
        if (m <= step.upTo) return step.mode;
    return 6;
}

MaxPreviewPlan PlanMaxPreview(int panesInForce, int maxPreview) {
    MaxPreviewPlan plan;
    if (maxPreview >= panesInForce) return plan;
    plan.change = true;
    plan.mode = ModeForMaxPreview(maxPreview);
    // A negative maximum closes all panes, just as 0 does.
    plan.keep = std::max(maxPreview, 0);
    return plan;
}

AlarmPlan PlanAlarm(int panesInForce, int cameras) {
    AlarmPlan plan;
    int panes = panesInForce;
    if (panes < cameras) {
        // Five cameras on four panes take mode 7 and all play; twenty take mode 4, and only the
        // first 16 play.
        plan.mode = cameras <= 4 ? 2 : cameras <= 6 ? 7 : cameras <= 9 ? 3 : 4;
        panes = PaneCount(plan.mode);
    }
    plan.shown = std::min(std::max(cameras, 0), panes);
    return plan;
}

}  // namespace lumet
