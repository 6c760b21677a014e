/*
 * Reads the window colours from an XML file and turns them into COLORREF values. The text goes
 * from ReadConfigFile through TinyXML to ReadSection, once for each window. Sections that are
 * missing leave the caller's colours as they were.
 */
#include "FilePlayer/Config/ColourConfig.h"

#include <tinyxml.h>

#include <cstdlib>

#include "Platform/Ui/WinDef.h"
#include "Platform/Win/DebugOutput.h"

namespace {

// An element without text, or whose first content is not text, gives 0.
int Component(const TiXmlElement* section, const char* name) {
    const TiXmlElement* e = section->FirstChildElement(name);
    if (e == nullptr || e->GetText() == nullptr) return 0;
    return std::atoi(e->GetText());
}

void ReadSection(const TiXmlElement* root, const char* name, RgbTriple& c) {
    const TiXmlElement* section = root->FirstChildElement(name);
    if (section == nullptr) return;
    // A section that exists replaces all three parts: with only an R of 200 it gives 200, 0, 0,
    // whatever c held before.
    c.r = Component(section, "R");
    c.g = Component(section, "G");
    c.b = Component(section, "B");
}

}  // namespace

bool ReadColourConfig(const std::string& file, ColourConfig& colours, ConfigLoad* how) {
    std::string text;
    ConfigLoad read = ReadConfigFile(file, text);
    TiXmlDocument doc;
    if (read == ConfigLoad::kLoaded) {
        doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        if (doc.Error()) read = ConfigLoad::kDamaged;
    }
    // Set before the check of the root, so a file without MainConfig returns false here while how
    // says kLoaded.
    if (how != nullptr) *how = read;
    if (read != ConfigLoad::kLoaded) {
        OutputDebugStringA("Load  config Err.");
        return false;
    }
    const TiXmlElement* root = doc.RootElement();
    if (root == nullptr || root->FirstChildElement("MainConfig") == nullptr) return false;
    ReadSection(root, "MainConfig", colours.main);
    ReadSection(root, "ListConfig", colours.list);
    ReadSection(root, "VideoViewConfig", colours.videoView);
    ReadSection(root, "VideoToolConfig", colours.videoTool);
    ReadSection(root, "VideoConfig", colours.video);
    ReadSection(root, "VideoControlConfig", colours.videoControl);
    return true;
}

unsigned long ToColorRef(const RgbTriple& c) {
    // Values outside 0 to 255 wrap instead of stopping at the end: 300 becomes 44, and -1 becomes
    // 255.
    return RGB(c.r & 0xFF, c.g & 0xFF, c.b & 0xFF);
}
