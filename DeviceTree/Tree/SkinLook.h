#pragma once
// The looks the device tree's windows take from the skin: the base tree style with the item
// strip, and the confirm and cancel buttons on the skin's button strip.
#include "Platform/Ui/WinDef.h"

class CCustomTreeCtrl;
class CPngButton;
class CWnd;

// Skin images of the device tree's windows.
constexpr UINT kTreeItemBitmap = 281;  // 18 images: departments, online and offline cameras
constexpr int kTreeItemCount = 18;
constexpr UINT kSkinButtonStrip = 542;

// Colours, item strip, item height and indent of the base tree style.
void ApplyBaseTreeStyle(CCustomTreeCtrl& tree, HMODULE module);
// A shown owner-drawn button with the base button style's text.
void CreateSkinButton(CPngButton& button, CWnd* parent, UINT id, const char* text, HMODULE module);
