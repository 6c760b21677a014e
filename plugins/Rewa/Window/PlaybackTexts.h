#pragma once
// The texts a playback window shows and writes, and the names of the files it has the
// business layer write. All texts are GBK.
#include <ctime>
#include <functional>
#include <string>

#include "Common/Domain/HlvTime.h"

namespace rewa {

// The surface's text for a playback status; name is the camera's.
std::string StatusText(int status, const std::string& name);
// The text of a playback that failed with the status.
std::string FailureText(int status);
// The title's speed text; empty at 1 and at any speed the window never reaches.
std::string SpeedText(float speed);
// "%d/%d/%d %d:%d:%d", as the operation records show a time.
std::string LogTimeText(const HLV_DATA_TYPE::HLV_TIME& time);

// The local time the file names are stamped with; the system's clock unless a test set one.
void SetFileClock(std::function<time_t()> clock);
// "%04d%02d%02d%02d%02d%02d" of the local time now.
std::string FileStamp();

// A camera's name or id as one part of a file name: path separators, ".." and control
// characters become "_"; the two bytes of a GBK character are kept whole.
std::string SafeNamePart(const std::string& text);
// folder + "/" + name. False for an empty or relative folder: the file would land in the
// working folder.
bool JoinFolder(const char* folder, const std::string& name, std::string* path);

}  // namespace rewa

namespace rewa {
// printf into a text.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
}  // namespace rewa
