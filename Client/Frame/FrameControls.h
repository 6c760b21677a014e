#pragma once
// How the shell's dialogs make their skinned controls: labels in the skin's base static
// style, edits in the base edit style, buttons in the base button style over a four-frame
// skin strip. Also the title of the skinned dialogs and the product's pictures.
#include <string>

#include "Platform/Ui/Geometry.h"
#include "Platform/Ui/WinStyles.h"

class CWnd;
class CFontStatic;
class CCustomEdit;
class CPngButton;
class CDlgBaseMode;

namespace kvframe {

constexpr DWORD kLabelStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD kButtonStyle = 0x5001200B;  // child, visible, tab stop, multi-line, owner-drawn
constexpr UINT kButtonStrip = 542;

// alignment: CFontStatic's codes (0 left, kCentred, kRight).
void MakeLabel(CFontStatic& label, CWnd* parent, UINT id, const char* text, int alignment,
               const CRect& rect);
void MakeEdit(CCustomEdit& edit, CWnd* parent, UINT id, DWORD style, const CRect& rect);
void MakeButton(CPngButton& button, CWnd* parent, UINT id, HMODULE skin, UINT strip,
                const char* text, const CRect& rect);
// The colour of the skin's base dialog style (the notices' background).
COLORREF BaseDialogColour();
// The dialog's caption text in the skin's base modal style, offset pixels in.
void SetModalTitle(CDlgBaseMode& dialog, const char* title, int offset);

// A picture of the product in folder (with its trailing '/'), or in the shell's image folder
// when folder is empty.
std::string ProductPicture(const std::string& folder, const char* name);
// "init_picture.png" stretched over the window's client area: the start-up and exit windows.
void PaintStartUpPicture(CWnd& window, const std::string& folder);

}  // namespace kvframe
