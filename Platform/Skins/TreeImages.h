#pragma once
// The device tree's images: the item strip of departments and cameras (281), the tree's expand
// buttons (280) and check boxes (282), the drag picture of the search results (380) and the search button (691).
#include <QString>

#include "Platform/Skins/SkinPainting.h"

bool SaveTreeImages(const skinpaint::Palette& c, const QString& out);

// The strips themselves, for the trees that cut their own: item pictures (count of them),
// expand buttons (2), check boxes (5).
QImage TreeItemStrip(int count);
QImage TreeButtonStrip(const skinpaint::Palette& c);
QImage TreeCheckStrip(const skinpaint::Palette& c);
