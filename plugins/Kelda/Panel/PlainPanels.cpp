/*
 * Fills control-less child dialogs with one solid colour. The constructor sets the colour and
 * registers the templates that Create needs; OnInitDialog may then swap the colour for the skin's,
 * and OnPaint uses whatever is left in colour_. The two derived panels pass fixed as true, so
 * their colour stays the same under every skin.
 */
#include "plugins/Kelda/Panel/PlainPanels.h"

#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"
#include "plugins/Kelda/KeldaTemplates.h"

namespace {

constexpr COLORREF kEmptyPanel = RGB(12, 12, 12);
constexpr COLORREF kWorkArea = RGB(24, 26, 30);

}  // namespace

CPlainPanel::CPlainPanel(UINT templateId, COLORREF colour, bool fixed)
    : CDialog(templateId), template_id_(templateId), colour_(colour), fixed_(fixed) {
    kelda::RegisterKeldaTemplates();
}

BOOL CPlainPanel::Create(CWnd* parent) { return CDialog::Create(template_id_, parent); }

BOOL CPlainPanel::OnInitDialog() {
    CDialog::OnInitDialog();
    // The areas still to be filled show as the skin's spare list rows, apart from the page.
    ListCtrlStyle style;
    if (!fixed_ && SkinXml::GetInstance()->GetBaseCheckBoxListStyle(style))
        colour_ = style.spareColor.ToColorRef();
    return TRUE;
}

void CPlainPanel::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, colour_);
}

// Claims the erase as done, since OnPaint covers the whole client area and a default erase before
// it could flicker.
BOOL CPlainPanel::OnEraseBkgnd(CDC*) { return TRUE; }

CDlgRecordConfig::CDlgRecordConfig()
    : CPlainPanel(kelda::kRecordConfigTemplate, kEmptyPanel, true) {}

CDlgClientRecordPlan::CDlgClientRecordPlan()
    : CPlainPanel(kelda::kClientRecordPlanTemplate, kEmptyPanel, true) {}
