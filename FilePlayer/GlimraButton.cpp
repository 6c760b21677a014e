/*
 * Turns a GlimraButton record into a finished picture button: the window is created first, then
 * gets its image strip and tooltip, and last its enabled and shown state.
 */
#include "FilePlayer/GlimraButton.h"

#include "FilePlayer/SpooletApp.h"
#include "UiKit/PngButton.h"

void CreateGlimraButton(CPngButton& button, CWnd* parent, const GlimraButton& spec,
                        const CRect& place) {
    button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, place, parent, spec.id);
    button.SetIgnoreTransparentPoints(true).SetRefreshParentOnLeave(false);
    button.LoadImageFromResource(GetGlimraModule(), spec.image);
    if (spec.tip != nullptr) button.SetToolTipText(spec.tip, TRUE);
    button.EnableWindow(spec.enabled);
    button.ShowWindow(spec.shown ? SW_SHOW : SW_HIDE);
}
