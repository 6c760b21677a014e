/*
 * Builds the controls of the new-screen dialog in code, places them by hand and turns what the
 * operator typed into the dialog's results. OnInitDialog fills the controls from the members set
 * beforehand. OnCommand then follows the split mode as it changes, while the name and intervals
 * are read only when OK is pressed. A refused value leads back to the open dialog; only a full
 * pass through OnOk ends it with IDOK.
 */
#include "plugins/Panox/Dialogs/DlgDecOutTourAdd.h"

#include "DeviceTree/Tree/SkinLook.h"
#include "Platform/Ui/ScrollCodes.h"
#include "Platform/Ui/WinStyles.h"
#include "UiKit/DlgMessage.h"
#include "plugins/Common/TypedText.h"
#include "plugins/Panox/Dialogs/TourInterval.h"
#include "plugins/Panox/PanoxTemplates.h"

namespace {

constexpr const char* kModes[] = {"1*1", "2*2", "3*3", "4*4"};
// Matched to kModes by index: row 2, "3*3", gives 9 cells. A change to one array needs the same
// change in the other and in the literal 4s below.
constexpr int kCellCounts[] = {1, 4, 9, 16};

}  // namespace

CDlgDecOutTourAdd::CDlgDecOutTourAdd(CWnd* parent)
    : CDlgBaseMode(panox::RegisteredTemplate(panox::kDecOutTourAddTemplate), parent) {}

BOOL CDlgDecOutTourAdd::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    SetDialogCaption(*this, m_title);
    CreateSkinLabel(m_nameLabel, this, kNameLabelId, "解码屏名称:", CFontStatic::kRight);
    CreateSkinEdit(m_nameBox, this, kNameId, 0, m_screenName);
    m_nameBox.SetLimitText(kMaxName);
    CreateSkinLabel(m_modeLabel, this, kModeLabelId, "分屏模式:", CFontStatic::kRight);
    m_modeList.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT,
                      CRect(0, 0, 10, 10), this, kModeId);
    for (int i = 0; i < 4; ++i) m_modeList.InsertString(i, kModes[i]);
    // An untouched list is still right, because m_cellCount starts at 1, the count of this first
    // row.
    m_modeList.SetCurSel(0);
    CreateSkinLabel(m_screenLabel, this, 0, "屏轮巡间隔(s):", CFontStatic::kRight);
    CreateSkinEdit(m_screenBox, this, kScreenIntervalId, ES_NUMBER, "15");
    CreateSkinLabel(m_cameraLabel, this, 0, "摄像机轮巡间隔(s):", CFontStatic::kRight);
    CreateSkinEdit(m_cameraBox, this, kCameraIntervalId, ES_NUMBER, "15");
    CreateSkinButton(m_ok, this, kOkId, "确定", GetSkinModule());
    CreateSkinButton(m_cancel, this, kCancelId, "取消", GetSkinModule());
    m_ok.SetTextRightMargin(5);
    m_cancel.SetTextRightMargin(5);
    Layout();
    m_nameBox.SetFocus();
    return TRUE;
}

void CDlgDecOutTourAdd::OnSize(UINT type, int cx, int cy) {
    CDlgBaseMode::OnSize(type, cx, cy);
    // A size message can come before OnInitDialog has made the controls; that method calls Layout
    // itself once they exist.
    if (m_cameraBox.GetSafeHwnd() != 0) Layout();
}

void CDlgDecOutTourAdd::Layout() {
    CRect c;
    GetClientRect(&c);
    // The buttons hang on the bottom right corner, the fields on the top left. OK ends at right -
    // 125, 3 pixels before Cancel.
    m_ok.MoveWindow(c.right - 217, c.bottom - 45, 92, 28);
    m_cancel.MoveWindow(c.right - 122, c.bottom - 45, 92, 28);
    m_nameLabel.MoveWindow(c.left + 15, c.top + 55, 110, 16);
    m_nameBox.MoveWindow(c.left + 128, c.top + 55, 130, 16);
    m_modeLabel.MoveWindow(c.left + 15, c.top + 91, 110, 16);
    m_modeList.MoveWindow(c.left + 127, c.top + 91, 132, 16);
    m_screenLabel.MoveWindow(c.left + 15, c.top + 127, 110, 16);
    m_screenBox.MoveWindow(c.left + 128, c.top + 127, 130, 16);
    m_cameraLabel.MoveWindow(c.left + 5, c.top + 163, 120, 16);
    m_cameraBox.MoveWindow(c.left + 128, c.top + 163, 130, 16);
}

BOOL CDlgDecOutTourAdd::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kModeId:
            if (HIWORD(wParam) == CBN_SELCHANGE) {
                const int at = m_modeList.GetCurSel();
                // No selection (-1) falls back to one cell instead of indexing outside the array.
                m_cellCount = at >= 0 && at < 4 ? kCellCounts[at] : 1;
            }
            return TRUE;
        case kOkId:
            OnOk();
            return TRUE;
        case kCancelId:
            EndDialog(IDCANCEL);
            return TRUE;
        default:
            return CDlgBaseMode::OnCommand(wParam, lParam);
    }
}

// The first fault is shown and the dialog stays open with the operator's text as typed.
void CDlgDecOutTourAdd::OnOk() {
    const std::string typed = m_nameBox.GetWindowText();
    if (IsBlankText(typed)) return Refuse("请输入有效值！");
    // ReadTourInterval writes 0 to the member on failure, so the intervals count only after IDOK.
    if (!panox::ReadTourInterval(m_screenBox.GetWindowText(), &m_screenInterval))
        return Refuse("请输入值在15-3600之间！");
    if (!panox::ReadTourInterval(m_cameraBox.GetWindowText(), &m_cameraInterval))
        return Refuse("请输入值在15-3600之间！");
    // Stored last, so a refused attempt leaves the earlier name in place.
    m_screenName = typed;
    EndDialog(IDOK);
}

void CDlgDecOutTourAdd::Refuse(const char* text) {
    CDlgMessage box(GetSkinModule(), this);
    box.SetMessageType(CDlgMessage::kNotice);
    box.SetTitle("提示");
    box.SetMessageText(text);
    box.DoModal();
}
