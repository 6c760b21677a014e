#pragma once
// The PTZ instruction a DeviceControl body carries in its PTZCmd element: 8 bytes written as 16
// hexadecimal characters (GB/T 28181 A.3): A5, the version and check nibble, the address,
// the instruction, data 1, data 2, data 3 with the address's high nibble, and the check byte
// (the sum of the first seven, modulo 256). Read here on the platform's own terms, so that the
// client's codec is checked by an independent reading.
#include <string>

namespace kvtest {

struct PtzInstruction {
    int instruction = -1;  // 0x00 stop, 0x08 up, 0x81 set preset ...
    int data1 = 0;         // horizontal speed; the group of a tour or a scan
    int data2 = 0;         // vertical speed; the preset number
    int data3 = 0;         // the high nibble: the zoom speed
};

// False, and nothing set, when the body holds no PTZCmd, or one that is not 16 hexadecimal
// characters starting with A5 with a right check byte.
bool ReadPtzCmd(const std::string& body, PtzInstruction* out);

}  // namespace kvtest
