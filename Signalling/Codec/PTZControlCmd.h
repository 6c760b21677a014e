#pragma once
// Command record of the PTZ control: the five values in the middle travel packed into the
// one PTZCmd text.
#include "Signalling/Codec/CmdType.h"

struct PTZControlCmd {
    int CmdType = kCmdDeviceControl;
    int SN = 0;
    char DeviceID[21] = {};  // the camera
    int PTZAddress = 0;      // 0 builds no command
    int GroupNo = 0;
    int PresetNo = 0;
    int Command = 0;  // the command number, 1 to 38
    int Speed = 0;
    int ControlPriority = 0;
};
