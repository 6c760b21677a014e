#pragma once
// The camera cycling settings' images: the strip of the mode buttons "单窗口轮巡" and
// "多窗口轮巡" (692), whose pressed frame is also the chosen mode's look.
#include <QString>

#include "Platform/Skins/SkinPainting.h"

bool SaveCycleImages(const skinpaint::Palette& c, const QString& out);
