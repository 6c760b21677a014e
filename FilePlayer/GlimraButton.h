#pragma once
// The player's image buttons: a strip of its picture package, a tooltip, shown and enabled as
// asked; points where the strip is transparent are not part of the button.
#include "Platform/Ui/Geometry.h"

class CPngButton;
class CWnd;

struct GlimraButton {
    UINT id;
    UINT image;
    const char* tip;  // none when null
    bool shown;
    bool enabled;
};

void CreateGlimraButton(CPngButton& button, CWnd* parent, const GlimraButton& spec,
                        const CRect& place);
