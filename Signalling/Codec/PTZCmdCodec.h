#pragma once
// The 8-byte PTZ device command of the PTZCmd element, written as 16 hexadecimal characters:
// A5, 0F, address, instruction, data 1, data 2, data 3, check byte (sum of the first seven).
#include <map>
#include <string>

// The text for one client request (command number, speed, group and preset numbers); the
// empty string for address 0 or for a value that does not fit its field.
std::string BuildPTZCmd(int address, int command, int speed, int group, int preset);
// The same from the instruction map's first entry {instruction value: speed}; the values
// 0x90 and 0x91 stand for the scan boundaries, sent with instruction 0x89.
std::string BuildPTZCmdBits(const std::map<int, int>& bits, int address, int preset,
                            int group);

// False, and nothing set, unless the text has exactly 16 characters. The first, second and
// check bytes are not examined. The command output is kept when the instruction has no
// command number.
bool ParsePTZCmd(const char* text, int& address, int& speed, int& group, int& preset,
                 int& command);
// Fills the map with {instruction value: datum}; group and preset are set only by the
// instructions that carry them.
bool ParsePTZCmdBits(const char* text, int& address, std::map<int, int>& bits, int& group,
                     int& preset);
