#pragma once
// The live-video page's images: its function panel button (206), page tab (207) and menu image
// (199), the pane menu's images, the PTZ and drag cursors (165 to 170, 1012) and the GPS pin
// (19200).
#include <QString>

#include "Platform/Skins/SkinPainting.h"

bool SaveLumetImages(const skinpaint::Palette& c, const QString& out);
