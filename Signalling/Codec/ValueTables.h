#pragma once
// The element texts that the platform exchanges as words. Writers give the empty string for
// a value the table does not hold; readers give -1 for a null pointer or an unknown text
// (whole, case-sensitive comparison, blanks not removed).
#include <string>

// 0 "OFF", 1 "ON": the Status of a catalog entry.
std::string OnOffToString(int value);
int StringToOnOff(const char* text);

// 0 "ERROR", 1 "OK": the Status of a keepalive, the Result of a record-file answer.
std::string ResultToString(int value);
int StringToResult(const char* text);

// Bits manual 1, alarm 2, schedule 4; "none" 0 and "all" 7. 3, 5 and 6 have no text.
std::string RecordTypeToString(int value);
int StringToRecordType(const char* text);

// 0 "OFFLINE", 1 "ONLINE": the Online element of a device on/off notice.
std::string OnlineStatusToString(int value);
int StringToOnlineStatus(const char* text);
