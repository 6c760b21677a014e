#pragma once
// The names of a pane's snapshot and recording files: the camera's name, "_" and the local
// time, in the folder of the setting. The name comes from the platform, so it keeps to the
// folder (no '/', '\', control character or leading '.'), and a file already there is never
// written over: "_1", "_2" ... go before the extension. Texts and paths are GBK.
#include <string>

namespace lumet {

struct LocalStamp {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// The local time now, from the clock tests may set.
LocalStamp NowLocal();

// "%04d%02d%02d%02d%02d%02d%03d" and the same without the milliseconds.
std::string SnapshotStamp(const LocalStamp& t);
std::string RecordStamp(const LocalStamp& t);

// The camera name as a file-name part of the folder.
std::string FileNamePart(const std::string& cameraName);

// The folder less one trailing separator.
std::string TrimFolder(const std::string& folder);

// folder/name, or folder/name_N with the first N for which no folder/name_N<extension>
// exists yet; without the extension, which the business manager adds.
std::string FreeFilePath(const std::string& folder, const std::string& name,
                         const char* extension);

namespace test {
// Null gives the answer back to the system clock.
using LocalClock = LocalStamp (*)();
void SetLocalClock(LocalClock clock);
}  // namespace test

}  // namespace lumet
