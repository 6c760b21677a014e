#pragma once
// The images of the live-video plug-in's PTZ panel: its held and click buttons, the speed
// row, the tab buttons, the buttons of the preset, tour, track and scan windows and the
// point menu's image.
#include <QString>

#include "Platform/Skins/SkinPainting.h"

bool SavePtzImages(const skinpaint::Palette& palette, const QString& out);
