/*
 * Lets the operator type or choose four folders, checks them and stores them. The first three rows
 * are settings: they are loaded into the boxes, copied to the snapshot and compared with it to
 * find changes. The comparer's folder has its own getter and setter and takes no part in the
 * snapshot, so changing it alone never makes the page count as modified. The boxes themselves hold
 * the current state, and every check reads their text afresh.
 */
#include "plugins/Cavel/FileWnd.h"

#include "Business/IBusiness.h"
#include "Business/Settings.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"
#include "plugins/Cavel/CavelSettings.h"
#include "plugins/Cavel/PathHelpers.h"

namespace cavel {

namespace {

struct RowShape {
    const char* label;
    int setting;  // 0 for the comparer's folder
    const char* empty;
    const char* invalid;
};

// The order must match enum Row, with the comparer last: the loops up to kSettingRows take the
// first three rows as settings, and the index also selects box and button.
const RowShape kRows[CFileWnd::kRowCount] = {
    {"抓图文件保存路径:", Setting::kCaptureFilePath, "请选择抓图文件保存路径!",
     "抓图文件保存路径不合法"},
    {"本地录像存储路径:", Setting::kVideoFilePath, "请选择本地录像存储路径!",
     "本地录像存储路径不合法"},
    {"录像下载存储路径:", Setting::kDownloadFilePath, "请选择录像下载存储路径!",
     "录像下载存储路径不合法"},
    {"视频对比存储路径:", 0, "请选择视频对比存储路径!", "视频对比存储路径不合法"},
};

// Row 3 has its label at 130 + 3 * 60 = 310 and its box 20 pixels lower, at 330.
constexpr int kRowTop = 130;
constexpr int kRowStep = 60;

}  // namespace

CFileWnd::CFileWnd() : CCavelPage("是否保存文件路径配置?", 610) {}

CFileWnd::~CFileWnd() = default;

void CFileWnd::CreateControls() {
    TextStyle band;
    SkinXml::GetInstance()->GetTextStyle("Function", "Cavel", "Static", band);
    TextStyle label;
    SkinXml::GetInstance()->GetBaseStaticStyle(label);
    ButtonStyle button;
    SkinXml::GetInstance()->GetBaseButtonStyle(button);
    // There is one text more than rows: text 0 is the heading in the band, and text i labels row i
    // - 1. The ids run from 5760 to 5764, just above the save button's.
    for (size_t i = 0; i < texts_.size(); ++i) {
        const char* text =
            i == 0 ? "配置客户端文件保存路径\n\n(包括录像文件、抓图文件和设备配置文件等)。"
                   : kRows[i - 1].label;
        const TextStyle& style = i == 0 ? band : label;
        texts_[i] = std::make_unique<CFontStatic>();
        texts_[i]->Create(text, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                          static_cast<UINT>(5760 + i));
        texts_[i]->SetText(text);
        texts_[i]->SetTextFont(style.fontFace.c_str(), 12, style.textColor.ToColorRef(), 0);
        texts_[i]->SetBkColor(i == 0 ? band.bkColor.ToColorRef() : Background());
    }
    for (int r = 0; r < kRowCount; ++r) {
        choose_[r] = std::make_unique<CPngButton>();
        choose_[r]->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this,
                           kFirstChooseId + r);
        choose_[r]->LoadImageFromResource(Skin(), 108);
        // "选择..." does not fit a 20-pixel button: its picture shows the ellipsis and the
        // words come as its tip.
        choose_[r]->SetToolTipText("选择...", TRUE);
        boxes_[r] = std::make_unique<CComboBox>();
        boxes_[r]->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_SIMPLE | CBS_AUTOHSCROLL,
                          CRect(0, 0, 0, 0), this, kFirstBoxId + r);
        boxes_[r]->SetFont(PageFont());
        boxes_[r]->LimitText(kMaxPathChars);
    }
    save_.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, kSaveId);
    save_.LoadImageFromResource(Skin(), 542);
    save_.SetTextFont(button.fontFace.c_str(), button.fontSize, button.textColor.ToColorRef());
    save_.SetButtonText("保存");
}

void CFileWnd::LayoutControls() {
    // The save button is created last, so its window shows that the other controls exist too.
    // OnSize can call this earlier.
    if (save_.GetSafeHwnd() == 0) return;
    texts_[0]->MoveWindow(40, 40, 400, 45);
    for (int r = 0; r < kRowCount; ++r) {
        const int top = kRowTop + r * kRowStep;
        texts_[r + 1]->MoveWindow(20, top, 260, 20);
        boxes_[r]->MoveWindow(20, top + 20, 260, 20);
        choose_[r]->MoveWindow(280, top + 20, 20, 20);
    }
    save_.MoveWindow(750, 620, 92, 30);
}

BOOL CFileWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        if (id == kSaveId) {
            SaveSettings();
            return TRUE;
        }
        // Ids 5755 to 5758 become rows 0 to 3; the range check keeps the index inside the arrays.
        if (id >= kFirstChooseId && id < kFirstChooseId + kRowCount) {
            OnChoose(static_cast<Row>(id - kFirstChooseId));
            return TRUE;
        }
    }
    return CCavelPage::OnCommand(wParam, lParam);
}

void CFileWnd::OnChoose(Row row) {
    // The chooser works on a copy of the box text, so a cancelled choice leaves the box as it was.
    std::string path = Text(row);
    if (ChooseFolder(this, path) == kChosen) boxes_[row]->SetWindowText(WithFinalSlash(path).c_str());
}

std::string CFileWnd::Text(Row row) const { return boxes_[row]->GetWindowText(); }

void CFileWnd::LoadSettings() {
    IBusiness* business = Business();
    if (business == nullptr) return;
    for (int r = 0; r < kSettingRows; ++r) {
        KvDOMAIN::Cavel entry;
        // A setting that cannot be read leaves its box unchanged, and the snapshot below then
        // takes that text.
        if (business->GetCavel(kRows[r].setting, entry) == 0)
            boxes_[r]->SetWindowText(entry.PrimaryValue);
    }
    std::string comparer;
    if (business->GetComparerRecordPath(comparer) == 0)
        boxes_[kComparer]->SetWindowText(comparer.c_str());
    // Taken from the boxes after they are filled, so a freshly loaded page compares as unmodified.
    TakeSnapshot();
}

void CFileWnd::TakeSnapshot() {
    for (int r = 0; r < kSettingRows; ++r) snapshot_[r] = Text(static_cast<Row>(r));
}

bool CFileWnd::IsModified() const {
    for (int r = 0; r < kSettingRows; ++r) {
        // Case is ignored but a final slash is not: "/rec" against "/rec/" counts as modified
        // here, though SaveSettings treats the two as equal.
        if (CompareNoCase(Text(static_cast<Row>(r)), snapshot_[r]) != 0) return true;
    }
    return false;
}

void CFileWnd::RevertChanges() {
    for (int r = 0; r < kSettingRows; ++r) boxes_[r]->SetWindowText(snapshot_[r].c_str());
}

void CFileWnd::SaveSettings() {
    IBusiness* business = Business();
    if (business == nullptr) return;
    SettingWriter writer(*business);
    // The first empty or invalid row ends the save with a notice, before SaveCavel, the log row
    // and the tip.
    for (int r = 0; r < kRowCount; ++r) {
        const std::string text = Text(static_cast<Row>(r));
        if (text.empty()) {
            Notice(kRows[r].empty);
            return;
        }
        if (!IsValidPath(text)) {
            Notice(kRows[r].invalid);
            return;
        }
        // Both sides of the comparison below get the final slash, so adding or removing only that
        // slash writes nothing.
        std::string path = WithFinalSlash(text);
        if (r == kComparer) {
            // Being the last row, it is reached only when the three settings have passed their
            // checks. The writer does not hear of it.
            business->SetComparerRecordPath(path);
        } else if (CompareNoCase(path, WithFinalSlash(snapshot_[r])) != 0) {
            writer.Set(kRows[r].setting, path.c_str());
        }
    }
    // With no setting changed there is nothing to commit: the operator sees the success tip, and
    // no log row is written.
    if (!writer.Changed()) {
        ShowTip("文件配置保存成功!");
        return;
    }
    const bool saved = writer.Commit();
    // Only a successful save renews the snapshot. After a failure the page still counts as
    // modified, so leaving it asks again.
    if (saved) TakeSnapshot();
    WriteSaveLog("文件配置保存操作", saved);
    ShowTip(saved ? "文件配置保存成功!" : "文件配置保存失败!");
}

}  // namespace cavel
