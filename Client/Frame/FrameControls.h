#pragma once
// How the shell's dialogs make their skinned controls: labels in the skin's base static
// style, edits in the base edit style, buttons in the base button style over a four-frame
// skin strip.
#include "Platform/Ui/Geometry.h"
#include "Platform/Ui/WinStyles.h"

class CWnd;
class CFontStatic;
class CCustomEdit;
class CPngButton;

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

}  // namespace kvframe
