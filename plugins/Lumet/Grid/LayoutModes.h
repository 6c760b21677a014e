#pragma once
// The grid's layout modes and the choices made from a pane count: how many panes a mode has,
// which mode a maximum pane count allows, which mode an alarm's cameras need.
namespace lumet {

constexpr int kMaxPanes = 64;
constexpr int kMaximisedMode = 18;  // the selected pane alone; always returns to the saved mode
constexpr int kNoPanesMode = 0;     // every pane invisible

// Panes of a mode; 0 for every value outside the mode table (19 to 23 among them).
int PaneCount(int mode);

// The mode a maximum pane count m allows: 1 for 1, the smallest layout that holds m panes,
// 6 for 33 or more, kNoPanesMode for 0 or less.
int ModeForMaxPreview(int m);

// What showing the page does with the maximum pane count: when m is below the panes in force,
// the panes above `keep` close and the grid takes `mode`; else nothing changes.
struct MaxPreviewPlan {
    bool change = false;
    int mode = 0;
    int keep = 0;  // panes 1 .. keep stay open
};
MaxPreviewPlan PlanMaxPreview(int panesInForce, int maxPreview);

// What an alarm with its linked cameras does to the grid: when they outnumber the panes in
// force the grid takes `mode` (else 0: unchanged), and cameras 1 .. shown play in panes 1 ..
// shown.
struct AlarmPlan {
    int mode = 0;
    int shown = 0;
};
AlarmPlan PlanAlarm(int panesInForce, int cameras);

}  // namespace lumet
