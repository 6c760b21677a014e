#pragma once
// The record manager's images: its page tab buttons (134), its function-panel button (244),
// navigation tab (245) and system-menu picture (243).
#include <QString>

#include "Platform/Skins/SkinPainting.h"

bool SaveKeldaImages(const skinpaint::Palette& c, const QString& out);
