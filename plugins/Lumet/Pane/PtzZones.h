#pragma once
// PTZ by mouse over a pane's picture: the zone under the pointer gives the cursor, the PTZ
// command and the rectangle the pointer is held in while the button is down. W is the client
// width, H the client height less the tool bar's 30 pixels.
#include "Platform/Ui/WinDef.h"

namespace lumet {

struct PtzZone {
    int cursor = 0;   // 0: no zone, the default cursor
    int command = 0;  // the business manager's PTZ command
    RECT confine{};   // client coordinates
};

constexpr int kPtzSpeed = 150;
constexpr int kPtzStop = 11;

PtzZone FindPtzZone(int x, int y, int clientWidth, int clientHeight);

}  // namespace lumet
