#pragma once
// Conversions between the calendar record, seconds since 1970 (UTC) and date-time texts.
#include <string>

#include "Common/Domain/HlvTime.h"

// Seconds since 1970-01-01 00:00:00 UTC; -1 for a time before 1970. Fields out of range
// are normalised (month 13 is January of the next year).
long HlvTimeToUtc(const HLV_DATA_TYPE::HLV_TIME& time);
// The value is taken as an unsigned 32-bit count, so it reaches 2106-02-07 06:28:15.
HLV_DATA_TYPE::HLV_TIME UtcToHlvTime(long seconds);

// "%4d-%02d-%02d %02d:%02d:%02d" (blank-padded year).
std::string FormatDateTimeText(const HLV_DATA_TYPE::HLV_TIME& time);
std::string FormatTimeText(const HLV_DATA_TYPE::HLV_TIME& time);

// Splits at "-", "-", "T" (else " "), ":", ":"; false and nothing written when a separator
// is missing. No range is checked.
bool ParseTimeText(const std::string& text, HLV_DATA_TYPE::HLV_TIME& time);
// The same separators, giving seconds; a text without all of them (the empty one too)
// leaves the output as it was.
void ParseDateTimeText(const std::string& text, long& seconds);
