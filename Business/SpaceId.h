#pragma once
// Client-made identifiers: kinds 3 to 5 give 36 characters, kinds 1, 2 and 6 to 11 give 20,
// both four decimal digits of the kind followed by lower-case hexadecimal digits of a new
// random GUID; any other kind gives the empty text.
#include <string>

std::string NewSpaceId(int kind);
