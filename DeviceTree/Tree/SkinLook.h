#pragma once
// What the device tree's windows share of their look: the base tree style with the item
// strip and the expand buttons, the confirm and cancel buttons on the skin's button strip, the
// dialogs' labels, boxes and caption, the choosers' layout of their body and button pair, and their empty dialog templates.
#include <string>

#include "Platform/Ui/DialogTemplate.h"
#include "Platform/Ui/Geometry.h"
#include "Platform/Ui/WinDef.h"

class CCustomEdit;
class CCustomTreeCtrl;
class CDlgBaseMode;
class CFontStatic;
class CPngButton;
class CWnd;

// Skin images of the device tree's windows.
constexpr UINT kTreeItemBitmap = 281;  // 18 images: departments, online and offline cameras
constexpr int kTreeItemCount = 18;
constexpr UINT kTreeButtonBitmap = 280;  // 2 images: the expand button collapsed, expanded
constexpr int kTreeButtonCount = 2;
constexpr UINT kSkinButtonStrip = 542;
// Images of the item strip.
constexpr int kGroupImage = 0;
constexpr int kGroupSelectedImage = 1;
constexpr int kOnlineCameraImage = 2;
constexpr int kOfflineCameraImage = 16;
// A camera item's image for its state, each followed by its selected form.
inline int CameraItemImage(int state, bool selected) {
    return (state == 1 ? kOnlineCameraImage : kOfflineCameraImage) + (selected ? 1 : 0);
}

// The live-video panel's strips: the item strip adds playing (4/5), recording (6/7) and
// talkback (18/19) to the one above.
constexpr UINT kLiveTreeItemBitmap = 191;
constexpr int kLiveTreeItemCount = 20;
constexpr UINT kLiveTreeButtonBitmap = 190;
// The image of a camera item in a live state (KvLiveState), followed by its selected form.
int LiveStateImage(int liveState, bool selected);

// Colours, item strip, expand buttons, item height and indent of the base tree style.
void ApplyBaseTreeStyle(CCustomTreeCtrl& tree, HMODULE module);
// The base tree style with the live-video panel's strips.
void ApplyLiveTreeStyle(CCustomTreeCtrl& tree, HMODULE module);
// The check boxes of a tree with TVS_CHECKBOXES from a strip of five: unchecked, checked, and
// each under the cursor (the first is not used), masked with the base tree style's colour.
void ApplyTreeCheckImages(CCustomTreeCtrl& tree, UINT bitmap);
// A shown owner-drawn button with the base button style's text.
void CreateSkinButton(CPngButton& button, CWnd* parent, UINT id, const char* text, HMODULE module);
// A shown label in the base static style's font, colour and background; `alignment` is one of
// CFontStatic's codes (0 left).
void CreateSkinLabel(CFontStatic& label, CWnd* parent, UINT id, const char* text, int alignment);
// A shown one-line box, scrolling sideways, in the base edit style's font, text colour and
// border, holding the text.
void CreateSkinEdit(CCustomEdit& box, CWnd* parent, UINT id, DWORD extraStyle,
                    const std::string& text);

// The text as window text and caption, 10 pixels in, in the base modal style's caption font
// and colour (the kit's own font when the skin has no such style).
void SetDialogCaption(CDlgBaseMode& dialog, const std::string& text);

// A template without controls, in the calling module (inline for that reason).
static inline void RegisterEmptyTemplate(UINT id, DWORD style, int cx, int cy) {
    RegisterDialogTemplate(id, DialogTemplate{style, 0, cx, cy});
}
// A chooser's client area below the caption band, 4 pixels in on the other sides.
CRect ChooserInner(const CWnd& dialog);
// The two 92 x 28 buttons 8 pixels apart, centred, 33 pixels above the inner bottom.
void PlaceButtonPair(CPngButton& first, CPngButton& second, const CRect& inner);
