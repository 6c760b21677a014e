#pragma once
// The live pane's tool and title bar buttons (PTZ 655, talkback 179 and 178, lock 147 and
// 146, the title bar's close 144).
#include <QString>

#include "Platform/Skins/SkinPainting.h"

bool SaveLumetPaneBarImages(const skinpaint::Palette& c, const QString& out);
