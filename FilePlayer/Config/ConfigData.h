#pragma once
// "configData.xml": the capture settings, the on-top state and the play list, read at
// start-up and written when the main window is closed by its button. Written as real UTF-8
// under its utf-8 declaration; values of older files that are not UTF-8 are read as GBK.
#include <ctime>
#include <string>

#include "FilePlayer/Config/ConfigFile.h"
#include "FilePlayer/List/PlayList.h"

// The burst values as the capture page lets them be set; stored values outside are held at
// the nearer end.
constexpr long kPicSpanMin = 1;
constexpr long kPicSpanMax = 3600;
constexpr long kPicMaxMin = 1;
constexpr long kPicMaxMax = 9999;
// The leading decimal number of a text (0 when there is none), held inside [lo, hi].
long BoundedNumber(const std::string& text, long lo, long hi);

struct ConfigSettings {
    std::string picDir;  // GBK
    std::string picFormat = "JPEG";
    long picSpan = 10;
    long picMax = 100;
    long wndTop = 1;  // 1 not on top, anything else on top
    bool wndTopRead = false;
};

// Reads the settings elements into settings (starting from what it holds) and appends the
// play list's elements to list. Only the root's own children are read: what lies deeper is
// passed over. A damaged file gives every whole element before the damage. Anything but
// kLoaded writes the debugger line "Load  config Err.".
ConfigLoad LoadConfigData(const std::string& file, ConfigSettings& settings, PlayList& list);

// Renames a damaged file beside itself with its time ("configData.xml.damaged-YYYYMMDDhhmmss"),
// never over another file; the new name, or empty when it could not be renamed.
std::string KeepDamagedAside(const std::string& file, time_t when);

// Writes through a temporary file renamed into place; false (the old file kept) when that
// fails.
bool SaveConfigData(const std::string& file, const ConfigSettings& settings,
                    const PlayList& list);
