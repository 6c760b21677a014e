/*
 * Runs a modal choice among camera ids given beforehand. OnInitDialog builds the list and button,
 * then FillList resolves each id to a name through the business object, so both setters must be
 * called before DoModal. Confirming maps the marked rows back to ids through the row positions,
 * and the caller reads them after IDOK.
 */
#include "Client/Alarm/ShowAlarmCameraDlg.h"

#include <algorithm>
#include <cstdio>

#include "Business/IBusiness.h"
#include "UiKit/ListSkinStyle.h"
#include "Client/Alarm/AlarmTemplates.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/SkinXml.h"

namespace kvalarmcamera {
constexpr DWORD kListStyle =
    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
constexpr UINT kConfirmStrip = 542;
constexpr int kNumberColumnWidth = 60;
constexpr COLORREF kRowText = RGB(40, 42, 46);
}  // namespace kvalarmcamera

CShowAlarmCameraDlg::CShowAlarmCameraDlg(CWnd* parent) : CDlgBaseMode(kAlarmCameraTemplate, parent) {
    RegisterAlarmTemplates();
}

BOOL CShowAlarmCameraDlg::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    SetWindowText("关联监控点");
    SetTitleOffset(10);
    DialogStyle captionStyle;
    if (SkinXml::GetInstance()->GetBaseModalStyle(captionStyle)) {
        SetTitleFont(captionStyle.captionFontFace, captionStyle.captionFontSize,
                     captionStyle.captionTextColor.ToColorRef());
    }
    SetTitle("关联监控点");

    using namespace kvalarmcamera;
    list_.SetResourceModule(GetSkinModule());
    list_.Create(kListStyle, CRect(0, 0, 0, 0), this, kListId);
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    ApplyCheckBoxListStyle(list_);
    // The check list's rows are light grey in every skin: the names go on them in dark.
    list_.SetTextColor(kvalarmcamera::kRowText);
    list_.InsertCheckColumn();
    LoadListCheckImages(list_);
    list_.SetColumnWidth(0, kNumberColumnWidth);
    list_.InsertColumn(1, "监控点", LVCFMT_LEFT, 0, 1);

    confirm_.Create("", kButtonStyle, CRect(0, 0, 92, 28), this, kConfirmId);
    confirm_.LoadImageFromResource(GetSkinModule(), kConfirmStrip);
    ButtonStyle buttonStyle;
    SkinXml::GetInstance()->GetBaseButtonStyle(buttonStyle);
    confirm_.SetTextFont(buttonStyle.fontFace.c_str(), buttonStyle.fontSize,
                         buttonStyle.textColor.ToColorRef());
    confirm_.SetButtonText("确认");
    confirm_.ShowWindow(SW_SHOW);

    // Both controls exist only now; the layout calls made by earlier size messages returned at
    // once.
    LayoutControls();
    FillList();
    return TRUE;
}

void CShowAlarmCameraDlg::OnSize(UINT type, int cx, int cy) {
    CDlgBaseMode::OnSize(type, cx, cy);
    LayoutControls();
}

void CShowAlarmCameraDlg::LayoutControls() {
    if (!list_.GetSafeHwnd() || !confirm_.GetSafeHwnd()) return;
    CRect c;
    GetClientRect(&c);
    // In a 400 by 300 client area the list spans 4 to 396 across and 33 to 256 down; the button
    // starts at 284, 261 and leaves 24 pixels to its right and 11 below.
    list_.MoveWindow(CRect(c.left + 4, c.top + 33, c.right - 4, c.bottom - 44));
    // The name column takes what the number column leaves.
    CRect listRect;
    list_.GetClientRect(&listRect);
    // Measured after the move, so the width is the new one. The clamp keeps a list narrower than
    // 60 pixels from giving a negative column width.
    list_.SetColumnWidth(1, std::max<long>(0, listRect.Width() - kvalarmcamera::kNumberColumnWidth));
    list_.Invalidate();
    confirm_.MoveWindow(c.right - 116, c.bottom - 39, 92, 28);
}

void CShowAlarmCameraDlg::FillList() {
    list_.DeleteAllItems();
    rowPositions_.clear();
    for (size_t i = 0; i < offered_.size(); ++i) {
        KvDOMAIN::Camera camera;
        // An id that can't be resolved gets no row, yet still uses up its number. With three ids
        // offered and the second unknown, the rows read 1 and 3 and the positions are 0 and 2.
        if (!business_ || !business_->GetCamera(offered_[i].c_str(), camera)) continue;
        char number[16];
        std::snprintf(number, sizeof number, "%d", static_cast<int>(i + 1));
        const int row = list_.InsertItem(list_.GetItemCount(), number);
        list_.SetItemText(row, 1, camera.Name.c_str());
        rowPositions_.push_back(i);
    }
}

BOOL CShowAlarmCameraDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kConfirmId) {
        OnConfirm();
        return TRUE;
    }
    return CDlgBaseMode::OnCommand(wParam, lParam);
}

// Takes the same path as the button, so the limit is checked and the choice stored here too.
void CShowAlarmCameraDlg::OnOK() { OnConfirm(); }

void CShowAlarmCameraDlg::OnConfirm() {
    std::vector<std::string> marked;
    for (int row = 0; row < list_.GetItemCount(); ++row) {
        // The mark of a row is its selected state.
        if (list_.GetItemState(row, LVIS_SELECTED) == 0) continue;
        // Row and offered index differ once an id was skipped: in the example above, row 1 leads
        // to offered index 2.
        marked.push_back(offered_[rowPositions_[static_cast<size_t>(row)]]);
    }
    // Exactly 16 pass. With 17 the dialog stays open after the notice and the earlier choice is
    // untouched, so the operator can unmark some.
    if (marked.size() > kMaxCameras) {
        ShowNotice(GetSkinModule(), this, "最多选择16路视频!");
        return;
    }
    // No marks at all also end with IDOK, leaving an empty choice for the caller to handle.
    chosen_ = std::move(marked);
    EndDialog(IDOK);
}
