/*
 * Shows one stored interval as a caption, a label and a number, with two thin subclasses that
 * supply only the template and the texts. SetInterval must come before the dialog is run, since
 * the number is formatted once in OnInitDialog.
 */
#include "plugins/Panox/Dialogs/DlgTourInfo.h"

#include <cstdio>

#include "DeviceTree/Tree/SkinLook.h"
#include "Platform/Ui/WinStyles.h"
#include "plugins/Panox/PanoxTemplates.h"

namespace {

constexpr int kCaptionOffset = 90;

}  // namespace

// The two texts are kept as bare pointers, so they must outlive the dialog; the subclasses pass
// literals.
CDlgTourInfo::CDlgTourInfo(UINT templateId, CWnd* parent, const char* caption, const char* label)
    : CDlgBaseMode(panox::RegisteredTemplate(templateId), parent),
      m_caption(caption),
      m_labelText(label) {}

BOOL CDlgTourInfo::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    SetDialogCaption(*this, m_caption);
    SetTitleOffset(kCaptionOffset);
    CreateSkinLabel(m_label, this, kLabelId, m_labelText, CFontStatic::kCentred);
    // Room for the longest int, "-2147483648", and its terminator.
    char number[16];
    std::snprintf(number, sizeof number, "%d", m_interval);
    CreateSkinLabel(m_value, this, kValueId, number, CFontStatic::kCentred);
    CRect c;
    GetClientRect(&c);
    m_label.MoveWindow(c.left + 30, c.top + 70, 120, 20);
    m_value.MoveWindow(c.left + 160, c.top + 70, 110, 20);
    return TRUE;
}

CDlgDecOutTourInfo::CDlgDecOutTourInfo(CWnd* parent)
    : CDlgTourInfo(panox::kDecOutTourInfoTemplate, parent, "解码输出轮巡信息", "屏轮巡间隔(s):") {}

CDlgDecDisTourInfo::CDlgDecDisTourInfo(CWnd* parent)
    : CDlgTourInfo(panox::kDecDisTourInfoTemplate, parent, "解码显示轮巡信息",
                   "摄像机轮巡间隔(s):") {}
