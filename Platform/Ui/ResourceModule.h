#pragma once
// Resource modules: the skin packages that stand in for resource-only libraries. A package is
// a folder holding its resources by type and identifier ("png/525.png", "xml/292.xml",
// "bitmap/283.bmp"). Packages are data only; nothing in them is ever run.
#include <string>
#include <vector>

#include "Platform/Ui/WinDef.h"

// Resource types window code asks for.
constexpr const char* RT_PNG = "PNG";
constexpr const char* RT_XML = "xml";
constexpr const char* RT_BITMAP = "BITMAP";
constexpr const char* RT_ICON = "icon";      // a PNG picture
constexpr const char* RT_CURSOR = "cursor";  // a PNG picture, its hot spot in the middle

// The installed skins' folder: "skin" in the program folder.
std::string GetSkinFolder();

// Names of the skin packages installed below a skin folder, sorted.
std::vector<std::string> ListInstalledSkins(const std::string& skinFolder);

// Loads an installed skin by the name a stored skin path ends with ("\Skin\Black\Nocta.dll"
// names Nocta). Only a plain name of an installed package is accepted; 0 otherwise.
HMODULE LoadSkinLibrary(const std::string& skinFolder, const std::string& storedPath);

// Opens any package folder (UTF-8 path); 0 when it is not a folder.
HMODULE LoadResourceModule(const std::string& folder);
BOOL FreeResourceModule(HMODULE module);

// The bytes of a resource; false when the module or the resource does not exist. Types are
// compared without regard to case, as resource types always were.
bool LoadResourceBytes(HMODULE module, UINT id, const char* type, std::string* bytes);

// The module that resources are taken from when a caller names none; 0 until set.
HMODULE AfxGetResourceHandle();
void AfxSetResourceHandle(HMODULE module);
