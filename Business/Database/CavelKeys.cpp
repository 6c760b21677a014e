/*
 * Maps a numeric setting id to its text key by indexing a constant table after a range check. The
 * returned pointers refer to string literals, so callers may keep them and must not free them.
 */
#include "Business/Database/CavelKeys.h"

#include <iterator>

namespace {

constexpr const char* kUseSslKey = "IsUseSSL";

// Index = id. Id 9 is a second name for the mail SSL flag of id 25.
constexpr const char* kKeys[] = {
    "CaptureQuality",
    "IsShowToolBar",
    "ResetPreview",
    "ViewMode",
    "Resolution",
    "MaxPreview",
    "DownloadFilePath",
    "VideoFilePath",
    "CaptureFilePath",
    kUseSslKey,
    "DevCfgFilePath",
    "VideoExceptionWav",
    "VideoLossWav",
    "VMDWav",
    "AlarmInputWav",
    "AlarmDiskWav",
    "DevExceptionWav",
    "AlarmSwitchWav",
    "AlarmOtherWav",
    "SMTPServer",
    "Port",
    "UserName",
    "Password",
    "SendAddr",
    "RecAddr",
    kUseSslKey,
    "ReconnVideoInfo",
    "ReconnTimeInterval",
    "VideoWndFloatPTZ",
    "FixedVideoFloatBar",
    "FixedVideoMediaInfo",
    "IsShowGPSInfo",
    "IsVideoPlayTime",
    "VideoPlayTimeInterval",
    "IsCameraOnline",
    "LogKeepTime",
};
static_assert(std::size(kKeys) == 36, "setting ids 0 to 35");

}  // namespace

const char* GetCavelKey(int id) {
    // The check comes before the indexing: 35 yields "LogKeepTime", while 36 and -1 yield the SSL
    // key, so the result is never null.
    if (id < 0 || id >= static_cast<int>(std::size(kKeys))) return kUseSslKey;
    return kKeys[id];
}
