#pragma once
// The file player's resource package Glimra: its caption, list, bar and dialog buttons as
// four-frame strips, its page buttons and its window icon (115). The package has no style
// sheet: the player paints its windows in its own colours.
#include <QString>

#include "Platform/Skins/SkinPainting.h"

skinpaint::Palette GlimraPalette();
bool SaveGlimraImages(const skinpaint::Palette& c, const QString& out);
