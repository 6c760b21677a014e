/*
 * Fills a drop-down with presets 1 to 255 and turns the chosen row back into a preset number and
 * name. The caller sets the owner, title, business manager and camera before the dialog runs,
 * because OnInitDialog reads them all to place the window and fill the box. OnOK and OnCancel then
 * leave the result in preset_ and name_, which the caller reads afterwards.
 */
#include "plugins/Lumet/Ptz/DlgTourAdd.h"

#include <vector>

#include "Business/IBusiness.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/Ptz/PtzShared.h"
#include "plugins/Lumet/Ptz/PtzTemplates.h"

namespace {

constexpr int kPresetCount = 255;
constexpr DWORD kBoxStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;

}  // namespace

CDlgTourAdd::CDlgTourAdd(CWnd* parent) : CDlgBaseMode(lumet::kTourAddTemplate, parent) {
    lumet::RegisterPtzTemplates();
}

void CDlgTourAdd::SetCameraId(const char* cameraId) {
    lumet::ptz::CopyCameraId(camera_id_, cameraId);
}

BOOL CDlgTourAdd::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    SetTitleWidth(140);
    lumet::ptz::SetDialogCaption(*this, title_.c_str());
    // The owner is a window inside the panel, so its parent gives the edge to stand against.
    // Without an owner or a parent the dialog keeps its position.
    if (CWnd* panel = owner_ != nullptr ? owner_->GetParent() : nullptr) {
        CRect r;
        panel->GetWindowRect(&r);
        SetWindowPos(0, r.right, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    CRect c;
    GetClientRect(&c);
    TextStyle text;
    SkinXml::GetInstance()->GetBaseStaticStyle(text);
    label_.Create("巡航点:", WS_CHILD | WS_VISIBLE, CRect(45, 65, 130, 85), this, kLabelId);
    label_.SetTextFont(text.fontFace.c_str(), text.fontSize, text.textColor.ToColorRef(), 0);
    // The label stands on the dialog's body.
    DialogStyle body;
    if (SkinXml::GetInstance()->GetBaseModalStyle(body)) label_.SetBkColor(body.bodyColor.ToColorRef());
    label_.SetText("巡航点:");
    // The template's box at (87, 37) dialog units, 119 wide.
    const CSize at = DialogUnitsToPixels(87, 37);
    const CSize size = DialogUnitsToPixels(119, 30);
    box_.Create(kBoxStyle, CRect(at.cx, at.cy, at.cx + size.cx, at.cy + 24), this, kPresetBoxId);
    FillPresets();
    const int right = static_cast<int>(c.right), bottom = static_cast<int>(c.bottom);
    // Both buttons are 92 by 28 pixels, 5 apart, and measured from the bottom right corner of the
    // client area.
    lumet::ptz::MakeTextButton(ok_, this, IDOK, CRect(right - 220, bottom - 40, right - 128, bottom - 12),
                               GetSkinModule(), "确定");
    lumet::ptz::MakeTextButton(cancel_, this, IDCANCEL,
                               CRect(right - 123, bottom - 40, right - 31, bottom - 12),
                               GetSkinModule(), "取消");
    return TRUE;
}

// Row n - 1 holds preset n, which OnOK relies on. The result -211 means that no names are stored,
// so every row gets its default name; any other error leaves the box empty.
void CDlgTourAdd::FillPresets() {
    if (business_ == nullptr) return;
    std::vector<KvDOMAIN::CameraPreset> presets;
    const int result = business_->GetPTZPreset(camera_id_, presets);
    if (result != 0 && result != -211) return;
    for (int n = 1; n <= kPresetCount; ++n) {
        const KvDOMAIN::CameraPreset* stored =
            lumet::ptz::FindNumbered(presets, &KvDOMAIN::CameraPreset::iPresetIndex, n);
        const std::string name = stored != nullptr ? std::string(stored->cPresetName)
                                                   : lumet::ptz::NumberedName("预置点%d", n);
        box_.InsertString(n - 1, name.c_str());
    }
    box_.SetCurSel(0);
}

void CDlgTourAdd::OnOK() {
    const int selected = box_.GetCurSel();
    // Mended: an empty box (the presets could not be read) chooses nothing; the dialog ends as
    // cancelled instead of adding preset 0.
    if (selected < 0) {
        OnCancel();
        return;
    }
    // Rows count from 0 and presets from 1: row 6 is preset 7.
    preset_ = selected + 1;
    name_ = box_.GetLBText(selected);
    CDlgBaseMode::OnOK();
}

// Clears the result so that a cancelled dialog reports preset 0, even if an earlier run had chosen
// one.
void CDlgTourAdd::OnCancel() {
    preset_ = 0;
    name_.clear();
    CDlgBaseMode::OnCancel();
}
