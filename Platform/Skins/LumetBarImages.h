#pragma once
// The live view control bar's images (buttons 656 to 669, 750, 751, 176, 177, separator 668),
// the layout picker's buttons (670 to 686, 693, each showing its layout's panes) and the
// resource gauges' bitmaps (200 empty bar, 201 full bar, 202 panel).
#include <QString>

#include "Platform/Skins/SkinPainting.h"

bool SaveLumetBarImages(const skinpaint::Palette& c, const QString& out);
