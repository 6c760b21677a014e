#pragma once
// The live pane's tool and title bar buttons (PTZ 655, talkback 179 and 178, lock 147 and
// 146, the title bar's close 144) and the resource gauges' bitmaps (200 empty bar, 201 full
// bar, 202 panel background).
#include <QString>

#include "Platform/Skins/SkinPainting.h"

bool SaveLumetBarImages(const skinpaint::Palette& c, const QString& out);
