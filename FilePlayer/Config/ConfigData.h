#pragma once
// "configData.xml": the capture settings, the on-top state and the play list, read at
// start-up and written when the main window is closed by its button. Written as real UTF-8
// under its utf-8 declaration; values of older files that are not UTF-8 are read as GBK.
#include <string>

#include "FilePlayer/List/PlayList.h"

struct ConfigSettings {
    std::string picDir;  // GBK
    std::string picFormat = "JPEG";
    long picSpan = 10;
    long picMax = 100;
    long wndTop = 1;  // 1 not on top, anything else on top
    bool wndTopRead = false;
};

// Reads settings elements into settings (starting from what it holds) and appends the play
// list's elements to list. False with the debugger line "Load  config Err." for a missing or
// malformed file (nothing changed).
bool LoadConfigData(const std::string& file, ConfigSettings& settings, PlayList& list);

// Writes through a temporary file renamed into place; false (the old file kept) when that
// fails.
bool SaveConfigData(const std::string& file, const ConfigSettings& settings,
                    const PlayList& list);
