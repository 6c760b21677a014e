/*
 * Fills the shared file tip for a finished recording, taking the link's font and colours from the
 * skin. ShowTip stores the full path for opening and then replaces the link's text with the fitted
 * form.
 */
#include "plugins/Common/DlgRecordInfoTip.h"

#include "UiKit/SkinXml.h"
#include "plugins/Common/ProcessWideTip.h"

CDlgRecordInfoTip::CDlgRecordInfoTip(CWnd* parent) : CDlgFileInfoTip(parent) {}

CDlgRecordInfoTip* CDlgRecordInfoTip::GetInstance(HMODULE skinModule) {
    return ProcessWideTip<CDlgRecordInfoTip>::Get(skinModule);
}

void CDlgRecordInfoTip::DestroyInstance() { ProcessWideTip<CDlgRecordInfoTip>::Destroy(); }

void CDlgRecordInfoTip::StyleLink(CLinkFontStatic& link) {
    TextStyle style;
    SkinXml::GetInstance()->GetChildTextStyle("Function", "FuncBaseLib", "InfoTip", "Static",
                                              style);
    link.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef(),
                     CFontStatic::kUnderline);
    link.SetAlignment(0);  // left
    link.SetBkColor(style.bkColor.ToColorRef());
}

CRect CDlgRecordInfoTip::LinkPlace(const CRect& c) const {
    // Centres a band 60 high with 10 at each side: a client area of 220 by 160 gives top = 50 and
    // a link from (10, 50) to (210, 110).
    const long top = c.Height() / 2 - 30;
    return CRect(10, top, 10 + c.Width() - 20, top + 60);
}

void CDlgRecordInfoTip::ShowTip(const std::string& path, bool canOpen) {
    SetFile(path, path, canOpen);
    TextStyle style;
    // The same skin entry as in StyleLink, so that the path is measured in the font the link draws
    // with.
    SkinXml::GetInstance()->GetChildTextStyle("Function", "FuncBaseLib", "InfoTip", "Static",
                                              style);
    SetLinkText(FittedPath(path, style.fontFace.c_str(), style.fontSize));
    if (!IsShown()) StartShowing();
}
