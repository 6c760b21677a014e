#pragma once
// Display names and default sound files of the alarm type numbers.
#include <string>

// The name of an alarm type; empty for numbers outside 1 to 43.
std::string GetAlarmTypeName(int type);

// The default sound of a type, relative to the program folder ("/alarmsound/...").
const char* DefaultAlarmSoundFile(int type);

// Device types of alarm sources that are cameras themselves.
inline bool IsCameraDeviceType(int deviceType) { return deviceType == 131 || deviceType == 132; }
