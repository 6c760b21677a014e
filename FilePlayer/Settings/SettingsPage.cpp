/*
 * Paints the settings pages' common background and creates labels and save buttons as children of
 * the page, so a derived page supplies only control objects, ids, places and texts.
 */
#include "FilePlayer/Settings/SettingsPage.h"

#include "FilePlayer/Dialogs/DlgNotice.h"
#include "FilePlayer/SpooletApp.h"
#include "Platform/Ui/Dc.h"

void CSettingsPage::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, spoolet::kDialogBody);
}

void CSettingsPage::MakeLabel(CFontStatic& label, UINT id, const char* text, const CRect& place,
                              COLORREF background) {
    label.Create("", WS_CHILD | WS_VISIBLE, place, this, id);
    label.SetTextFont("宋体", 12, spoolet::kDialogText, 0);
    label.SetBkColor(background);
    label.SetText(text);
}

void CSettingsPage::MakeSaveButton(CPngButton& button, UINT id, const CRect& place) {
    button.Create("保存", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, place, this, id);
    button.SetIgnoreTransparentPoints(true).SetRefreshParentOnLeave(false);
    // The picture is looked up in the module that RunSpoolet sets, so a page has to be built while
    // that module is still loaded.
    button.LoadImageFromResource(GetGlimraModule(), 177);
    button.SetButtonText("保存");
    button.SetTextFont("宋体", 9, spoolet::kDialogText);
    button.SetToolTipText("保存", TRUE);
}
