#pragma once
// The live view control bar's buttons and where they sit: a row centred on a nominal width of
// 587 pixels, as plain data and functions of the bar's client rectangle.
#include <array>

#include "Platform/Ui/WinDef.h"

namespace lumet {

struct CtrlBarButton {
    UINT id;
    UINT image;
    const char* tip;
    bool shown;    // at creation
    bool enabled;  // at creation
};

// In the order the bar creates them.
extern const std::array<CtrlBarButton, 17> kCtrlBarButtons;

constexpr int kCtrlBarButtonSize = 36;
constexpr int kCtrlBarSettingsSize = 18;
constexpr UINT kCtrlBarSettingsId = 2009;

// x0 = 6 * (((w - 587) / 2 + left) / 6), truncating toward zero.
int CtrlBarOrigin(const RECT& client);
// The top-left corner of a button of the bar; (0, 0) for an id the bar has not.
POINT CtrlBarButtonPos(UINT id, const RECT& client);
// The separators' left edges, at the client's top + 3.
std::array<int, 3> CtrlBarSeparators(const RECT& client);
// Where the gauges panel goes at the bar's right end.
RECT CtrlBarGaugesRect(const RECT& client);

}  // namespace lumet
