/*
 * Asks for a target folder in a modal dialog that is prefilled from the download setting.
 * OnInitDialog makes the controls and reads that setting, so SetBusiness and SetSkinModule have to
 * be called before DoModal. Browsing only rewrites the edit box; the text reaches m_path when the
 * operator confirms, and the caller reads it through GetSavePath after DoModal returned IDOK.
 */
#include "plugins/Kelda/Results/DlgRecordSaveAs.h"

#include "Business/IBusiness.h"
#include "DeviceTree/Tree/SkinLook.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/FileChoosers.h"
#include "UiKit/SkinXml.h"
#include "plugins/Kelda/Download/DownloadFolderSetting.h"
#include "plugins/Kelda/KeldaTemplates.h"

CDlgRecordSaveAs::CDlgRecordSaveAs(CWnd* parent) : CDlgBaseMode(kelda::kSaveAsTemplate, parent) {
    kelda::RegisterKeldaTemplates();
}

BOOL CDlgRecordSaveAs::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    SetDialogCaption(*this, "选择保存路径");
    CreateSkinLabel(m_label, this, kLabelId, "保存路径:", CFontStatic::kCentred);

    TextStyle edit;
    SkinXml::GetInstance()->GetBaseEditStyle(edit);
    m_edit.SetEditFont(edit.fontSize, edit.fontFace.c_str());
    m_edit.SetTextColor(edit.textColor.ToColorRef());
    m_edit.SetBorderColor(edit.bkColor.ToColorRef());
    m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this, kPathId);

    m_browse.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, kBrowseId);
    m_browse.LoadImageFromResource(GetSkinModule(), kBrowseImage);
    ButtonStyle button;
    SkinXml::GetInstance()->GetBaseButtonStyle(button);
    for (auto* b : {&m_ok, &m_cancel}) {
        const bool ok = b == &m_ok;
        b->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this,
                  ok ? kOkId : kCancelId);
        b->LoadImageFromResource(GetSkinModule(), kButtonImage);
        b->SetTextFont(button.fontFace.c_str(), button.fontSize, button.textColor.ToColorRef());
        b->SetButtonText(ok ? "确定" : "取消");
    }

    const std::string folder = kelda::DownloadFolderSetting(m_pBusiness);
    // With no configured folder the box stays blank, and confirming it unchanged brings up the
    // notice in OnConfirm.
    if (!folder.empty()) m_edit.SetWindowText(folder.c_str());
    Layout();
    return TRUE;
}

void CDlgRecordSaveAs::OnSize(UINT type, int cx, int cy) {
    CDlgBaseMode::OnSize(type, cx, cy);
    Layout();
}

void CDlgRecordSaveAs::Layout() {
    // Cancel is the last control made, so once it has a window all the others have one too; an
    // earlier resize is ignored.
    if (m_cancel.GetSafeHwnd() == 0) return;
    CRect c;
    GetClientRect(&c);
    m_label.MoveWindow(c.left + 15, c.top + 50, 80, 20);
    m_edit.MoveWindow(c.left + 115, c.top + 45, 260, 20);
    m_browse.MoveWindow(c.left + 380, c.top + 45, 20, 20);
    m_ok.MoveWindow(c.right - 205, c.bottom - 40, 92, 28);
    m_cancel.MoveWindow(c.right - 108, c.bottom - 40, 92, 28);
}

BOOL CDlgRecordSaveAs::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The buttons have ids of their own, so the IDOK and IDCANCEL results are given explicitly
    // through EndDialog.
    switch (LOWORD(wParam)) {
        case kBrowseId: OnBrowse(); return TRUE;
        case kOkId: OnConfirm(); return TRUE;
        case kCancelId: EndDialog(IDCANCEL); return TRUE;
        default: return CDlgBaseMode::OnCommand(wParam, lParam);
    }
}

void CDlgRecordSaveAs::OnBrowse() {
    std::string path = m_edit.GetWindowText();
    // The chooser works on a copy that starts at the current text, so the typed path survives when
    // no folder is chosen. The separator is added in either case: "/data/rec" becomes
    // "/data/rec/".
    std::string chosen = path;
    if (ChooseFolder(this, chosen) == kChooserChosen) path = chosen;
    // One separator at the end: the download list cuts it again before it names files.
    if (!path.empty() && path.back() != '/') path += '/';
    m_edit.SetWindowText(path.c_str());
}

void CDlgRecordSaveAs::OnConfirm() {
    // The text is copied while the edit box still exists, as GetSavePath is called after the
    // dialog has closed. An empty text keeps the dialog open.
    m_path = m_edit.GetWindowText();
    if (m_path.empty()) {
        ShowNotice(GetSkinModule(), this, "请选择路径!");
        return;
    }
    EndDialog(IDOK);
}
