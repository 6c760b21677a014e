#pragma once
// The PTZ panel's controls as data: each control with its class, size, image, tooltip or
// caption, state at creation and place in the client area; and the held buttons with their
// start commands and operator-log texts.
#include <vector>

#include "Platform/Ui/WinDef.h"

namespace lumet {
namespace ptz {

enum class ControlKind { kHeld, kButton, kSlider, kTab };

struct PanelControl {
    UINT id;
    ControlKind kind;
    int cx, cy;
    UINT image;        // PNG strip; for the slider the empty channel bitmap
    const char* text;  // tooltip, or a tab's caption
    bool enabled;
    int x, y;  // client position
};

// In creation order.
const std::vector<PanelControl>& PanelControls();
const PanelControl* FindPanelControl(UINT id);

constexpr UINT kSliderId = 2040;
constexpr UINT kSliderEmpty = 104, kSliderFilled = 103, kSliderThumb = 102;
constexpr UINT kSpeedBand = 724;
constexpr UINT kFirstHeldId = 4001, kLastHeldId = 4014;
constexpr UINT kFirstTabId = 3001, kLastTabId = 3004;
// The four sub-windows, from (5, 233) to the client's bottom right less 5.
constexpr int kSubWindowTop = 233;
constexpr int kSubWindowInset = 5;

struct HeldCommand {
    UINT id;
    int start;  // PTZControl command sent at the press with the speed
    const char* startText;
    const char* startFailure;
    const char* stopText;
    const char* stopFailure;
};

// Null for an id that is not a held button.
const HeldCommand* FindHeldCommand(UINT id);

constexpr int kCmdLight = 1;
constexpr int kCmdStop = 11;
constexpr int kSpeedMax = 255;
constexpr int kSpeedStep = 32;
constexpr int kSpeedStart = 150;

}  // namespace ptz
}  // namespace lumet
