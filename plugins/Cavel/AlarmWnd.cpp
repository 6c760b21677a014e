/*
 * Shows the sound file of the selected alarm type and stores newly chosen ones through the
 * business object. CreateControls reads the rows, fills the type list in the same order and then
 * loads the path, so a list index is also an index into rows_. A choice in OnChooseFile goes both
 * into the row, which the box is shown from, and into pending_, which SaveSettings stores from.
 * ReadRows replaces the rows, so choices still waiting have to be laid over them again afterwards.
 */
#include "plugins/Cavel/AlarmWnd.h"

#include <chrono>
#include <thread>

#include "Business/IBusiness.h"
#include "Client/Alarm/AlarmTypes.h"
#include "Platform/Audio/PlaySound.h"
#include "Platform/Win/Paths.h"
#include "UiKit/SkinXml.h"
#include "plugins/Cavel/PathHelpers.h"

namespace cavel {

namespace {

constexpr int kAlarmUserLog = 1;
// The database is given a breath between two types, as the page always did.
constexpr std::chrono::milliseconds kPauseBetweenTypes(10);

// Cuts blanks, tabs and line ends at both ends and keeps those inside: " a b\r\n" has first 1 and
// last 3, so the three characters "a b" come back. Text of blanks alone gives an empty string,
// which the empty checks on BoxText rely on.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string DefaultSoundPath(int alarmType, const std::string& programFolder) {
    if (programFolder.empty()) return std::string();
    return programFolder + DefaultAlarmSoundFile(alarmType);
}

CAlarmWnd::CAlarmWnd(std::string programFolder)
    : CCavelPage("是否保存报警声音配置?", 610),
      program_folder_(programFolder.empty() ? kvwin::GetProgramFolder() : std::move(programFolder)) {}

CAlarmWnd::~CAlarmWnd() = default;

// An id that no case names gives the save button, so the reference is bound to a button of the
// page whatever is asked for.
CPngButton& CAlarmWnd::Button(UINT id) {
    switch (id) {
        case kChooseId: return choose_;
        case kTestId: return test_;
        case kDefaultId: return default_;
        default: return save_;
    }
}

void CAlarmWnd::CreateControls() {
    TextStyle band;
    SkinXml::GetInstance()->GetTextStyle("Function", "Cavel", "Static", band);
    const char* description =
        "配置客户端报警提示音\n\n(包括移动侦测报警、视频异常报警、报警输入和设备异常报警)。";
    description_.Create(description, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kDescriptionId);
    description_.SetText(description);
    description_.SetTextFont(band.fontFace.c_str(), 12, band.textColor.ToColorRef(), 0);
    description_.SetBkColor(band.bkColor.ToColorRef());
    TextStyle label;
    SkinXml::GetInstance()->GetBaseStaticStyle(label);
    label_.Create("报警类型:", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kLabelId);
    label_.SetText("报警类型:");
    label_.SetTextFont(label.fontFace.c_str(), 12, label.textColor.ToColorRef(), 0);
    label_.SetBkColor(Background());

    types_.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT,
                  CRect(0, 0, 0, 0), this, kTypeListId);
    types_.SetFont(PageFont());
    path_.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_SIMPLE | CBS_AUTOHSCROLL,
                 CRect(0, 0, 0, 0), this, kPathBoxId);
    path_.SetFont(PageFont());

    ButtonStyle button;
    SkinXml::GetInstance()->GetBaseButtonStyle(button);
    struct {
        CPngButton* button;
        UINT id;
        UINT image;
        const char* caption;
    } const buttons[] = {{&choose_, kChooseId, 108, nullptr},
                         {&test_, kTestId, 107, nullptr},
                         {&save_, kSaveId, 542, "保存"},
                         {&default_, kDefaultId, 542, "默认值"}};
    for (const auto& b : buttons) {
        b.button->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, b.id);
        b.button->LoadImageFromResource(Skin(), b.image);
        if (b.caption) {
            b.button->SetTextFont(button.fontFace.c_str(), button.fontSize,
                                  button.textColor.ToColorRef());
            b.button->SetButtonText(b.caption);
        }
    }
    test_.SetToolTipText("试听", TRUE);
    choose_.SetToolTipText("选择", TRUE);
    default_.ShowWindow(SW_HIDE);

    ReadRows();
    // Each name goes in at its row's own index, although the list has the sort style, because
    // SelectedRow takes the list index for the row index.
    for (size_t i = 0; i < rows_.size(); ++i)
        types_.InsertString(static_cast<int>(i), GetAlarmTypeName(rows_[i].nAlarmType).c_str());
    if (!rows_.empty()) types_.SetCurSel(0);
    // Needs the rows and the selection made above: without a selected row no path is shown.
    LoadSettings();
}

void CAlarmWnd::LayoutControls() {
    // The save button has no handle until CreateControls has made it; a layout before that has
    // nothing to move.
    if (save_.GetSafeHwnd() == 0) return;
    description_.MoveWindow(40, 40, 400, 45);
    label_.MoveWindow(20, 130, 260, 20);
    types_.MoveWindow(70, 150, 100, 20);
    path_.MoveWindow(190, 150, 360, 20);
    choose_.MoveWindow(550, 150, 20, 20);
    test_.MoveWindow(570, 148, 28, 24);
    default_.MoveWindow(230, 380, 92, 30);
    save_.MoveWindow(750, 620, 92, 30);
}

BOOL CAlarmWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
            case kChooseId: OnChooseFile(); return TRUE;
            case kTestId: OnTestSound(); return TRUE;
            case kSaveId: SaveSettings(); return TRUE;
            case kDefaultId: return TRUE;
            default: break;
        }
    }
    if (id == kTypeListId && code == CBN_SELCHANGE) {
        OnTypeChanged();
        return TRUE;
    }
    if (id == kPathBoxId && code == CBN_KILLFOCUS) {
        OnPathKillFocus();
        return TRUE;
    }
    return CCavelPage::OnCommand(wParam, lParam);
}

// Without a business object the rows end up empty, and SelectedRow then gives null.
void CAlarmWnd::ReadRows() {
    rows_.clear();
    if (Business() != nullptr) Business()->ReadAlarmTypeInfo(rows_);
}

// The pointer goes into rows_ and holds only until the next ReadRows. No selection (a negative
// index) or an index past the rows gives null, so callers test it.
ALARM_TYPE_INFO* CAlarmWnd::SelectedRow() {
    const int index = types_.GetCurSel();
    if (index < 0 || index >= static_cast<int>(rows_.size())) return nullptr;
    return &rows_[index];
}

std::string CAlarmWnd::BoxText() const { return Trimmed(path_.GetWindowText()); }

// Only the box is written: a default shown here goes neither into the row nor into pending_, so
// showing it does not make the page count as modified.
void CAlarmWnd::ShowRowPath(bool keepWhenNoFolder) {
    if (Business() == nullptr) return;
    const ALARM_TYPE_INFO* row = SelectedRow();
    if (row == nullptr) return;
    if (!row->strPath.empty()) {
        path_.SetWindowText(row->strPath.c_str());
        return;
    }
    const std::string fallback = DefaultSoundPath(row->nAlarmType, program_folder_);
    if (fallback.empty() && keepWhenNoFolder) return;
    path_.SetWindowText(fallback.c_str());
}

// A change of type clears the box when there is neither a stored path nor a default; loading
// leaves its text as it stands.
void CAlarmWnd::LoadSettings() { ShowRowPath(true); }

// Blanks count as empty here, since BoxText trims them. After the notice the box is filled again
// from the row, or from the type's default.
void CAlarmWnd::OnPathKillFocus() {
    if (!BoxText().empty()) return;
    Notice("报警声音文件不能为空！");
    ShowRowPath(false);
}

void CAlarmWnd::OnChooseFile() {
    ALARM_TYPE_INFO* row = SelectedRow();
    if (row == nullptr) return;
    const std::string before = path_.GetWindowText();
    std::string chosen = before;
    if (ChooseFile(chosen, "wav", this) == kChosen) path_.SetWindowText(chosen.c_str());
    // Cancelling, or choosing the file already shown, leaves the text the same and adds nothing to
    // pending_.
    if (path_.GetWindowText() == before) return;
    const std::string path = BoxText();
    // The row takes the path at once, so that going to another type and back shows the choice
    // before it is saved.
    row->strPath = path;
    // One entry per type: a.wav and then b.wav chosen for type 3 leave only (3, b.wav), and the
    // type is stored once.
    for (auto& entry : pending_) {
        if (entry.first == row->nAlarmType) {
            entry.second = path;
            return;
        }
    }
    pending_.emplace_back(row->nAlarmType, path);
}

void CAlarmWnd::OnTestSound() {
    // Plays the text in the box, not the stored path, so a file can be tried before it is saved.
    // SND_ASYNC returns without waiting for the sound to end, and SND_NODEFAULT keeps the system's
    // default sound from standing in for a file that is not found.
    PlaySound(path_.GetWindowText().c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

// All paths are checked before any is stored: one bad path refuses the whole save and leaves
// pending_ as it was. After that each type is stored and logged on its own, so a failure does not
// stop the types behind it.
void CAlarmWnd::SaveSettings() {
    IBusiness* business = Business();
    if (business == nullptr) return;
    const std::string box = BoxText();
    if (box.empty()) {
        Notice("请选择报警声音文件！");
        return;
    }
    // A chosen file of another type is stored as well: its path is checked as the box's is.
    bool valid = IsValidPath(box);
    for (const auto& entry : pending_) valid = valid && IsValidPath(entry.second);
    if (!valid) {
        Notice("报警声音文件路径不合法");
        return;
    }
    if (pending_.empty()) {
        ShowTip("报警声音配置未修改!");
        return;
    }
    Pending failed;
    std::string firstFailure;
    for (size_t i = 0; i < pending_.size(); ++i) {
        // The wait comes between entries, not before the first: three pending types wait twice, at
        // least 20 ms together, on the calling thread.
        if (i > 0) std::this_thread::sleep_for(kPauseBetweenTypes);
        const auto& [type, path] = pending_[i];
        const bool saved = business->SaveAlarmSoundConfig(type, path) == 0;
        CLocalLogInfo entry;
        entry.nType = kAlarmUserLog;
        entry.szDesc = "报警声音配置保存操作";
        entry.szNote = saved ? "成功" : "失败";
        business->WriteLocalLog(entry);
        if (saved) continue;
        failed.push_back(pending_[i]);
        if (firstFailure.empty()) firstFailure = GetAlarmTypeName(type) + "声音配置保存失败!";
    }
    // If types 1, 2 and 3 were pending and 2 and 3 failed, those two stay, IsModified remains true
    // and the tip names type 2.
    pending_ = failed;
    if (!failed.empty()) {
        // The rows show what is stored, and what still waits to be.
        ReadRows();
        for (ALARM_TYPE_INFO& row : rows_) {
            for (const auto& entry : pending_)
                if (entry.first == row.nAlarmType) row.strPath = entry.second;
        }
    }
    ShowTip(failed.empty() ? std::string("报警声音配置保存成功!") : firstFailure);
}

// The rows are read again because OnChooseFile writes into them; clearing pending_ alone would
// leave the dropped path on show.
void CAlarmWnd::RevertChanges() {
    pending_.clear();
    ReadRows();
    if (const ALARM_TYPE_INFO* row = SelectedRow()) path_.SetWindowText(row->strPath.c_str());
}

}  // namespace cavel
