#pragma once
// "config.xml": the background colours of the player's windows, installed with the program
// and only read.
#include <string>

#include "FilePlayer/Config/ConfigFile.h"

struct RgbTriple {
    int r = 0;
    int g = 0;
    int b = 0;
};

struct ColourConfig {
    RgbTriple main;          // MainConfig
    RgbTriple list;          // ListConfig
    RgbTriple videoView;     // VideoViewConfig
    RgbTriple videoTool;     // VideoToolConfig
    RgbTriple video;         // VideoConfig: kept, painted with nowhere
    RgbTriple videoControl;  // VideoControlConfig
};

// False (and the debugger line "Load  config Err.") for a missing, unreadable or malformed
// file, which how tells apart when given; false without a line when the root has no
// MainConfig. Missing sections and components stay 0.
bool ReadColourConfig(const std::string& file, ColourConfig& colours, ConfigLoad* how = nullptr);

// The low eight bits of each component, as the windows paint them.
unsigned long ToColorRef(const RgbTriple& c);
