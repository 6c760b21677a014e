#pragma once
// The 20-character device code as its four parts: characters 0-7 the center code, 8-9 the
// industry code, 10-12 the type code (131 and 132 are cameras), 13-19 the serial number.
#include <cstdint>
#include <string>

struct DeviceCode {
    char CenterCode[9] = {};
    char IndustryCode[3] = {};
    int32_t TypeCode = 0;
    char SerialNo[8] = {};
};

// True and the 20 characters in code when every part has its exact length (the type code
// as three decimal digits); false and code untouched otherwise. Characters are not checked.
bool ComposeDeviceCode(const DeviceCode& parts, std::string& code);
// True and parts filled for a text of exactly 20 characters (the type code by atoi of its
// three characters); false and parts untouched otherwise.
bool SplitDeviceCode(const char* code, DeviceCode& parts);
