#pragma once
// The images of the playback page: its tabs, the window title, the float bars' and the control
// bar's buttons, and the page's pictures in the shell (panel, tab, menu).
#include <QString>

#include "Platform/Skins/SkinPainting.h"

bool SaveRewaImages(const skinpaint::Palette& c, const QString& out);
