#pragma once
// The video-wall page's images: the wall frame around the canvas, the section buttons, the
// screen title band, the strategy tree's icons and the page's own panel, navigation and menu
// pictures.
#include <QString>

#include "Platform/Skins/SkinPainting.h"

bool SavePanoxImages(const skinpaint::Palette& c, const QString& out);
