#pragma once
// The record manager's images: its page tab buttons (134), its function-panel button (244),
// navigation tab (245), system-menu picture (243), the query button (740) and the device
// panel's tree strips (240 expand buttons, 241 items, 242 check boxes).
#include <QString>

#include "Platform/Skins/SkinPainting.h"

bool SaveKeldaImages(const skinpaint::Palette& c, const QString& out);
