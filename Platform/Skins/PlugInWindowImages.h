#pragma once
// The images of the windows the plug-ins share: the background of the bars that float over
// video (650).
#include <QString>

#include "Platform/Skins/SkinPainting.h"

bool SavePlugInWindowImages(const skinpaint::Palette& c, const QString& out);
