/*
 * Shows the client's description and product version in a small modal dialog. OnInitDialog builds
 * the labels with a built-in description, then LoadDescription replaces it if the ini file has
 * one. The folder and program file must be set before the dialog opens, since both are read during
 * that step.
 */
#include "Client/Frame/DlgAbout.h"

#include "Client/Frame/FrameControls.h"
#include "Client/Frame/FrameTemplates.h"
#include "Client/Host/ShellContext.h"
#include "Client/Update/ProfileIni.h"
#include "Client/Update/VersionStamp.h"

CDlgAbout::CDlgAbout(CWnd* parent)
    : CDlgBaseMode(kAboutTemplate, parent), folder_(ShellProgramFolder()) {
    RegisterFrameTemplates();
}

BOOL CDlgAbout::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    SetWindowText("关于");
    kvframe::SetModalTitle(*this, "关于", 250);
    CRect c;
    GetClientRect(&c);
    const int l = c.left;
    const int t = c.top;
    const int centred = CFontStatic::kCentred;
    kvframe::MakeLabel(descriptionLabel_, this, kDescriptionLabelId, "描述:", centred,
                       CRect(l + 100, t + 70, l + 135, t + 110));
    kvframe::MakeLabel(descriptionText_, this, kDescriptionTextId, "Halvo-5100监控客户端",
                       centred, CRect(l + 140, t + 70, l + 440, t + 110));
    kvframe::MakeLabel(versionLabel_, this, kVersionLabelId, "版本:", centred,
                       CRect(l + 100, t + 120, l + 135, t + 140));
    // Created with its final text, so the version is read once, while the dialog opens.
    kvframe::MakeLabel(versionText_, this, kVersionTextId, GetProductVersionText().c_str(),
                       centred, CRect(l + 140, t + 120, l + 340, t + 140));
    kvframe::MakeButton(okButton_, this, kOkButtonId, GetSkinModule(), kvframe::kButtonStrip,
                        "确定", CRect(c.right - 120, c.bottom - 38, c.right - 28, c.bottom - 10));
    okButton_.SetTextRightMargin(5);
    LoadDescription();
    return TRUE;
}

void CDlgAbout::LoadDescription() {
    const std::string description = kvupdate::GetProfileString(
        folder_ + "/AboutInfo.ini", "About", "Description", "", 260);
    // A missing file or an empty entry keeps the built-in text.
    if (!description.empty()) descriptionText_.SetText(description.c_str());
}

std::string CDlgAbout::GetProductVersionText() const {
    std::string version;
    // A failed read gives an empty text rather than a lone "V"; a version of 1.2.0 shows as
    // "V1.2.0".
    if (!kvupdate::ReadProductVersion(programFile_, version) || version.empty()) return "";
    return "V" + version;
}

BOOL CDlgAbout::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kOkButtonId) {
        // OnOK is overridden to do nothing, so the button has its own id and ends the dialog here.
        EndDialog(IDOK);
        return TRUE;
    }
    return CDlgBaseMode::OnCommand(wParam, lParam);
}
