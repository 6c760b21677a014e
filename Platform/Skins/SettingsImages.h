#pragma once
// The images of the log, configuration and alarm pages: their function-panel pictures (209,
// 246), navigation tabs (212, 247, 293) and menu icons (213, 248, 294), the configuration
// tree's item icons (287, 288, 290), the log page's tabs (134) and page buttons (914 to 917),
// and the choose (108) and listen (107) buttons of the path boxes.
#include <QString>

#include "Platform/Skins/SkinPainting.h"

bool SaveSettingsImages(const skinpaint::Palette& c, const QString& out);
