#pragma once
// Images of the live-video plug-in's device panel windows beyond the tree strips: the device
// information dialog's ping button.
#include <QString>

#include "Platform/Skins/SkinPainting.h"

bool SaveLumetPanelImages(const skinpaint::Palette& c, const QString& out);
