/*
 * Translates PTZ requests to and from the 16-character command text. Building maps the command
 * number to an instruction, places speed, group and preset in the data bytes that instruction
 * uses, and adds the check byte. Parsing splits the instruction into a map of values and data,
 * which ParsePTZCmd joins again to find the command number. The two tables and the two switches
 * must agree, or a command would not survive the round trip.
 */
#include "Signalling/Codec/PTZCmdCodec.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kTextLength = 16;
constexpr int kFirstByte = 0xA5;
constexpr int kSecondByte = 0x0F;
constexpr int kMaxTwelveBit = 0xFFF;

// Scan boundaries: kept apart inside the codec, sent as the scan instruction 0x89.
constexpr int kScanLeft = 0x90;
constexpr int kScanRight = 0x91;
constexpr int kScan = 0x89;

struct CommandInstruction {
    int command;
    int instruction;
};

// Command numbers without an entry stop the camera (instruction 0x00).
constexpr CommandInstruction kInstructions[] = {
    {1, 0xC1},  {3, 0x08},  {4, 0x04},  {5, 0x02},  {6, 0x01},  {7, 0x0A},  {8, 0x09},
    {9, 0x06},  {10, 0x05}, {12, 0x44}, {13, 0x48}, {14, 0x41}, {15, 0x42}, {16, 0x10},
    {17, 0x20}, {18, 0x40}, {19, 0x81}, {20, 0x83}, {21, 0x82}, {22, 0x84}, {23, 0x87},
    {24, 0x86}, {25, 0x85}, {26, 0x88}, {28, 0x92}, {29, 0x93}, {30, 0x94}, {33, kScan},
    {35, kScanLeft}, {36, kScanRight}, {37, 0x8A},
};

// The reverse lookup of a parsed instruction value (0x00 is the stop, command 11).
constexpr CommandInstruction kCommands[] = {
    {11, 0x00}, {6, 0x01},  {5, 0x02},  {4, 0x04},  {10, 0x05}, {9, 0x06},  {3, 0x08},
    {8, 0x09},  {7, 0x0A},  {16, 0x10}, {17, 0x20}, {14, 0x41}, {15, 0x42}, {12, 0x44},
    {13, 0x48}, {19, 0x81}, {21, 0x82}, {20, 0x83}, {22, 0x84}, {25, 0x85}, {24, 0x86},
    {23, 0x87}, {26, 0x88}, {33, kScan}, {37, 0x8A}, {35, kScanLeft}, {36, kScanRight},
    {28, 0x92}, {29, 0x93}, {30, 0x94}, {1, 0xC1},
};

// Command 2 has no entry and gives 0x00 just as 11 does, so both are read back as command 11.
int InstructionOf(int command) {
    for (const CommandInstruction& entry : kInstructions) {
        if (entry.command == command) return entry.instruction;
    }
    return 0x00;
}

bool FitsByte(int value) { return value >= 0 && value <= 0xFF; }

int HexDigit(char c) {
    // The cast keeps a negative char out of tolower, which is defined only for unsigned char
    // values and EOF.
    const int lower = std::tolower(static_cast<unsigned char>(c));
    if (lower >= '0' && lower <= '9') return lower - '0';
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

// The leading hexadecimal digits of count characters, either case; 0 when the first is none.
int LeadingHex(const char* chars, size_t count) {
    // Digits before the first bad character still count: "1G" gives 1, "G1" gives 0.
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
        const int digit = HexDigit(chars[i]);
        if (digit < 0) break;
        value = value * 16 + digit;
    }
    return value;
}

// The index counts bytes from zero: index 3, the instruction, is characters 6 and 7.
int ByteAt(const char* text, size_t index) { return LeadingHex(text + 2 * index, 2); }

// Bits 8-11 stand in the upper half of byte 7 (character 12), bits 0-7 in byte 6.
int TwelveBitValue(const char* text) {
    const char digits[3] = {text[12], text[10], text[11]};
    return LeadingHex(digits, 3);
}

}  // namespace

std::string BuildPTZCmdBits(const std::map<int, int>& bits, int address, int preset,
                            int group) {
    if (address == 0 || bits.empty()) return std::string();
    // A map is sorted by key, so the first entry is the smallest instruction value; further
    // entries are not sent.
    const int value = bits.begin()->first;
    const int speed = bits.begin()->second;
    int instruction = value;
    int data1 = 0;
    int data2 = 0;
    int data3 = 0;
    // Each group of instructions decides which data bytes are filled; the rest stay 0.
    switch (value) {
        case 0x01: case 0x02: case 0x10: case 0x20: case 0xC1:
            data1 = speed;
            break;
        case 0x04: case 0x08:
            data2 = speed;
            break;
        case 0x05: case 0x06: case 0x09: case 0x0A:
            data1 = speed;
            data2 = speed;
            break;
        case 0x44: case 0x48:
            data2 = speed;
            // The address bits above the lowest four are repeated in data 3: address 0x25 gives 2.
            data3 = address >> 4;
            break;
        case 0x41: case 0x42:
            data1 = speed;
            data3 = address >> 4;
            break;
        case kScan: case kScanLeft: case kScanRight:
            // Data 2 tells the scan start (0) from the left (1) and right (2) boundaries.
            instruction = kScan;
            data1 = group;
            data2 = value == kScanLeft ? 1 : value == kScanRight ? 2 : 0;
            break;
        case 0x86: case 0x87: case 0x8A:
            // The value is split over two bytes: 300 is 0x12C, so data 2 is 0x2C and data 3 is
            // 0x10. TwelveBitValue puts the digits together again.
            if (speed < 0 || speed > kMaxTwelveBit) return std::string();
            data1 = group;
            data2 = speed & 0xFF;
            data3 = ((speed >> 8) & 0x0F) << 4;
            break;
        case 0x81: case 0x82: case 0x83:
            data2 = preset;
            break;
        case 0x84: case 0x85:
            data1 = group;
            data2 = preset;
            break;
        case 0x88: case 0x92: case 0x93: case 0x94:
            data1 = group;
            break;
        // Other values, the stop 0x00 among them, go out with all data bytes 0.
        default:
            break;
    }
    const int bytes[7] = {kFirstByte, kSecondByte, address, instruction, data1, data2, data3};
    int sum = 0;
    for (int byte : bytes) {
        // A value that does not fit its byte would need more than two digits.
        if (!FitsByte(byte)) return std::string();
        sum += byte;
    }
    char text[kTextLength + 1];
    // Address 1, command 3 and speed 32 give "A50F0108002000DD": the first seven bytes add up to
    // 0xDD. The remainder keeps larger sums within one byte.
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X%02X%02X%02X%02X", bytes[0], bytes[1],
                  bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], sum % 256);
    return text;
}

// The speed is stored even for instructions that do not send it, such as the presets, where the
// switch ignores it.
std::string BuildPTZCmd(int address, int command, int speed, int group, int preset) {
    const std::map<int, int> bits = {{InstructionOf(command), speed}};
    return BuildPTZCmdBits(bits, address, preset, group);
}

bool ParsePTZCmdBits(const char* text, int& address, std::map<int, int>& bits, int& group,
                     int& preset) {
    // The count stops at 17 characters, enough to tell a longer text from an exact one without
    // reading on to its end.
    if (text == nullptr || strnlen(text, kTextLength + 1) != kTextLength) return false;
    address = ByteAt(text, 2);
    const int value = ByteAt(text, 3);
    const int data1 = ByteAt(text, 4);
    const int data2 = ByteAt(text, 5);
    const bool data2IsZero = std::strncmp(text + 10, "00", 2) == 0;
    bits.clear();

    // Here each set bit is a movement of its own and gets its own entry: 0x0A with data 0x20 and
    // 0x30 gives {0x02: 32, 0x08: 48}.
    if ((value & 0xC0) == 0x00) {
        for (int bit : {0x20, 0x10, 0x02, 0x01}) {
            if (value & bit) bits[bit] = data1;
        }
        for (int bit : {0x08, 0x04}) {
            if (value & bit) bits[bit] = data2;
        }
        // The stop needs an explicit entry, because ParsePTZCmd leaves the command unchanged for
        // an empty map.
        if (value == 0) bits[0] = 0;
        return true;
    }
    // Only one bit is taken, the highest first, so 0x4C counts as 0x48. A bare 0x40 is kept in the
    // map but has no command number.
    if ((value & 0xF0) == 0x40) {
        if (value & 0x08) {
            bits[0x48] = data2;
        } else if (value & 0x04) {
            bits[0x44] = data2;
        } else if (value & 0x02) {
            bits[0x42] = data1;
        } else if (value & 0x01) {
            bits[0x41] = data1;
        } else {
            bits[0x40] = 0;
        }
        return true;
    }
    // Only the lowest bit matters: 0xC3 becomes 0xC1, while 0xC0 leaves the map empty and still
    // succeeds.
    if ((value & 0xC0) == 0xC0) {
        if (value & 0x01) bits[0xC1] = data1;
        return true;
    }
    switch (value) {
        case 0x81: case 0x82: case 0x83:
            preset = data2;
            bits[value] = preset;
            break;
        case 0x84: case 0x85: case 0x88:
            group = data1;
            // A data 2 of "00" means no preset here, so the caller's value stays.
            if (!data2IsZero) preset = data2;
            bits[value] = 0;
            break;
        case 0x86: case 0x87: case 0x8A:
            group = data1;
            bits[value] = TwelveBitValue(text);
            break;
        case kScan: case kScanLeft: case kScanRight: {
            group = data1;
            // Data 2 overrides the instruction: 0x89 with "01" becomes 0x90. With any other text
            // than these three the received value stands.
            int scan = value;
            if (std::strncmp(text + 10, "00", 2) == 0) scan = kScan;
            if (std::strncmp(text + 10, "01", 2) == 0) scan = kScanLeft;
            if (std::strncmp(text + 10, "02", 2) == 0) scan = kScanRight;
            bits[scan] = 0;
            break;
        }
        case 0x92: case 0x93: case 0x94:
            group = data1;
            bits[value] = group;
            break;
        default:
            break;
    }
    return true;
}

bool ParsePTZCmd(const char* text, int& address, int& speed, int& group, int& preset,
                 int& command) {
    std::map<int, int> bits;
    if (!ParsePTZCmdBits(text, address, bits, group, preset)) return false;
    // An unknown instruction is still a success: the address is set, speed and command keep the
    // caller's values.
    if (bits.empty()) return true;
    int instruction = 0;
    // Joins split movements again: 0x02 and 0x08 give 0x0A, command 7. The speed comes from the
    // largest key, here 0x08.
    for (const auto& entry : bits) instruction |= entry.first;
    speed = bits.rbegin()->second;
    for (const CommandInstruction& entry : kCommands) {
        if (entry.instruction == instruction) {
            command = entry.command;
            break;
        }
    }
    return true;
}
