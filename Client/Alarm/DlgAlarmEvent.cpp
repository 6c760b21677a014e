/*
 * Filters incoming alarm notices and shows them in a bar that can be collapsed, expanded or lent
 * to another host. Notices reach TakeNotices through the relay, and OnAlarmNotice passes those the
 * type filter lets through to the list, the sound and the pop-up request. The type table fills
 * typeFilter_ once, at creation; from then on the check boxes and the combo box change it. The
 * flags barExpanded_ and barLocked_ steer painting and the opening and closing by mouse, and each
 * change of size is posted to the parent window. SetContext has to precede Create, which reads the
 * table and registers the callback.
 */
#include "Client/Alarm/DlgAlarmEvent.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <QPalette>
#include <QWidget>

#include "Business/IBusiness.h"
#include "Client/Alarm/AlarmMessages.h"
#include "Client/Alarm/AlarmNoticeRelay.h"
#include "Client/Alarm/AlarmPopupInfo.h"
#include "Client/Alarm/AlarmTemplates.h"
#include "Client/Alarm/AlarmTypes.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "Platform/Win/Paths.h"
#include "UiKit/PngPainter.h"
#include "UiKit/SkinXml.h"

namespace kvalarmevent {

// One button of the band: its command id, its image resource, its texts (null for none) and
// whether it is visible at creation.
struct BandButton {
    UINT id;
    UINT image;
    const char* text;  // drawn on the button
    const char* tip;
    bool shown;
};

// Buttons for opposite states come in pairs that share one place, with exactly one of the two
// shown. The visible one names the action a click performs: kSoundOn is shown while the sound is
// off, and kUnlock while the bar is locked.
const BandButton kButtons[] = {
    {CDlgAlarmEvent::kAlarmTab, 160, "报警", nullptr, true},
    {CDlgAlarmEvent::kEventTab, 160, "事件", nullptr, true},
    {CDlgAlarmEvent::kClear, 151, nullptr, "清空信息", true},
    {CDlgAlarmEvent::kAutoPopupOn, 156, nullptr, "启用报警自动弹图像", true},
    {CDlgAlarmEvent::kAutoPopupOff, 157, nullptr, "关闭报警自动弹图像", false},
    {CDlgAlarmEvent::kSoundOn, 149, nullptr, "打开声音", true},
    {CDlgAlarmEvent::kSoundOff, 148, nullptr, "关闭声音", false},
    {CDlgAlarmEvent::kLock, 154, nullptr, "锁定报警栏", false},
    {CDlgAlarmEvent::kUnlock, 153, nullptr, "自动隐藏报警栏", true},
    {CDlgAlarmEvent::kMaximize, 155, nullptr, "报警栏最大化", true},
    {CDlgAlarmEvent::kExpand, 158, nullptr, "显示", true},
    {CDlgAlarmEvent::kCollapse, 152, nullptr, "隐藏", false},
};

// Neither style has WS_VISIBLE, so a control stays hidden until ShowWindow shows it.
constexpr DWORD kButtonStyle = WS_CHILD | BS_OWNERDRAW;
constexpr DWORD kBoxStyle = WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr UINT kBandImage = 159;
constexpr UINT kListTopImage = 161;
constexpr UINT kFilterRowImage = 150;
// Layout and painting both use this height; the list ends where the painted row begins.
constexpr int kFilterRowHeight = 36;

// Buttons the alarm service connection enables and disables.
const UINT kConnectionButtons[] = {CDlgAlarmEvent::kAlarmTab,     CDlgAlarmEvent::kEventTab,
                                   CDlgAlarmEvent::kAutoPopupOn,  CDlgAlarmEvent::kAutoPopupOff,
                                   CDlgAlarmEvent::kSoundOn,      CDlgAlarmEvent::kSoundOff};

// Check boxes draw their text in the widget's own colours.
void SetTextColour(CWnd& wnd, COLORREF colour) {
    // Works on a copy of the palette, so that the widget's other colours are kept.
    QPalette palette = wnd.GetQWidget()->palette();
    palette.setColor(QPalette::WindowText, QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    wnd.GetQWidget()->setPalette(palette);
}

std::string ProgramFolderOr(std::string folder) {
    return folder.empty() ? kvwin::GetProgramFolder() : folder;
}

}  // namespace kvalarmevent

// The sound object keeps references to this window and to types_, which is how a reloaded table
// reaches it without a further call.
CDlgAlarmEvent::CDlgAlarmEvent(std::string programFolder)
    : CDialog(kAlarmEventTemplate, nullptr),
      sound_(*this, types_, kvalarmevent::ProgramFolderOr(std::move(programFolder))) {
    RegisterAlarmTemplates();
}

CDlgAlarmEvent::~CDlgAlarmEvent() {
    // Lets go of the relay only if it still points to this window; a target set since by another
    // window is left alone.
    if (AlarmNoticeRelay::Instance().Target() == GetSafeHwnd() && GetSafeHwnd() != 0)
        AlarmNoticeRelay::Instance().SetTarget(0);
}

void CDlgAlarmEvent::SetContext(IBusiness* business, IUIManager* /*host*/) { business_ = business; }

BOOL CDlgAlarmEvent::Create(HMODULE skinModule, CWnd* parent) {
    // Stored before the base call, because OnInitDialog runs inside it and loads the button images
    // from this module.
    skin_ = skinModule;
    return CDialog::Create(kAlarmEventTemplate, parent);
}

// Shared by the automatic requests of PopUp and those of the list, so both go to the same window.
void CDlgAlarmEvent::SetPopupTarget(HWND target) {
    popupTarget_ = target;
    alarmList_.SetPopupTarget(target);
}

// The order matters: colours and font are read before the controls that use them are created, and
// the layout comes last, when there is something to place.
BOOL CDlgAlarmEvent::OnInitDialog() {
    CDialog::OnInitDialog();
    LOGFONT lf;
    lf.lfHeight = 12;
    std::strncpy(lf.lfFaceName, "宋体", LF_FACESIZE - 1);
    font_.CreateFontIndirect(&lf);
    WindowStyle background;
    SkinXml::GetInstance()->GetWindowStyle("Function", "FuncBaseLib", "AlarmInfo", background);
    background_ = background.bkColor.ToColorRef();
    // The filter row's texts stand on the band, as the band's text buttons do.
    ButtonStyle label;
    if (SkinXml::GetInstance()->GetButtonStyle("Function", "Alarm", "LableButton", label))
        boxTextColour_ = label.textColor.ToColorRef();

    // Used when no target was set before Create: the parent is the pop-up and its parent the
    // frame.
    if (popupTarget_ == 0 && GetParent() && GetParent()->GetParent())
        SetPopupTarget(GetParent()->GetParent()->GetSafeHwnd());
    CreateControls(label);
    if (business_) {
        // The target is set before the callback, so that the first notice already finds a window
        // instead of being dropped.
        AlarmNoticeRelay::Instance().SetTarget(GetSafeHwnd());
        business_->SetProcAlarmNotifyCallback(&AlarmNoticeRelay::ProcAlarmNotifyCallback, this);
    }
    LayoutControls();
    return TRUE;
}

// Creates the band's buttons from kButtons, then the list, then the filter controls. The
// rectangles here are provisional; LayoutControls sets the real ones.
void CDlgAlarmEvent::CreateControls(const ButtonStyle& labelStyle) {
    for (const auto& entry : kvalarmevent::kButtons) {
        auto button = std::make_unique<CPngButton>();
        button->Create("", kvalarmevent::kButtonStyle, CRect(0, 0, 20, 20), this, entry.id);
        button->LoadImageFromResource(skin_, entry.image);
        if (entry.text) {
            button->SetTextFont(labelStyle.fontFace.c_str(), labelStyle.fontSize,
                                labelStyle.textColor.ToColorRef());
            button->SetTextLeftMargin(0);
            button->SetButtonText(entry.text);
        }
        if (entry.tip) button->SetToolTipText(entry.tip, TRUE);
        button->ShowWindow(entry.shown ? SW_SHOW : SW_HIDE);
        buttons_[entry.id] = std::move(button);
    }

    // The list gets its skin module and business pointer before its window is created.
    alarmList_.SetSkinModule(skin_);
    alarmList_.SetBusiness(business_);
    alarmList_.Create(this);
    alarmList_.MoveWindow(CRect(0, 0, 0, 0));
    alarmList_.ShowWindow(SW_HIDE);
    CreateTypeControls();
}

// Builds the filter row from the type table. A row marked bIsShowAlone gets a check box of its
// own; the others share one combo box, which is created when the first of them turns up. Both
// kinds enter their subscription state in typeFilter_, which Passes consults.
void CDlgAlarmEvent::CreateTypeControls() {
    types_.Load(business_);
    showEveryType_ = !types_.Readable();
    if (showEveryType_) {
        // Without the table no type could pass the filter: show every alarm instead.
        if (business_)
            business_->WriteDebugLog(KV_LOG_DEBUG, "读取报警类型失败:<%d>, 显示全部报警", types_.Result());
        return;
    }
    UINT nextId = kFirstTypeBox;
    for (const ALARM_TYPE_INFO& row : types_.Rows()) {
        const std::string name = GetAlarmTypeName(row.nAlarmType);
        if (row.bIsShowAlone) {
            // Box ids are limited to a fixed range, and a type gets one box however often it is
            // listed. A type left without a box still gets its filter entry below.
            if (nextId <= kLastTypeBox && !typeCheckBoxes_.count(row.nAlarmType)) {
                auto box = std::make_unique<CButton>();
                box->Create(name.c_str(), kvalarmevent::kBoxStyle, CRect(0, 0, 0, 0), this, nextId);
                box->SetFont(&font_);
                kvalarmevent::SetTextColour(*box, boxTextColour_);
                box->ShowWindow(SW_HIDE);
                // Links the command id back to the type, for OnTypeCheckBox.
                typeOfBox_[nextId] = row.nAlarmType;
                typeCheckBoxes_[row.nAlarmType] = std::move(box);
                ++nextId;
            }
        } else {
            if (!otherTypesCombo_) {
                otherTypesLabel_ = std::make_unique<CStatic>();
                otherTypesLabel_->Create("其它报警:", WS_CHILD, CRect(0, 0, 0, 0), this,
                                         kOtherTypesLabel);
                otherTypesLabel_->SetFont(&font_);
                otherTypesCombo_ = std::make_unique<CCheckComboBox>();
                otherTypesCombo_->Create(WS_CHILD | WS_TABSTOP | CBS_DROPDOWNLIST,
                                         CRect(0, 0, 90, 200), this, kOtherTypesCombo);
                otherTypesCombo_->SetFont(&font_);
                otherTypesCombo_->ShowWindow(SW_HIDE);
                otherTypesCombo_->InsertString(0, "全部");
                // comboValues_ runs parallel to the combo box's items, with item 0 standing for
                // all of them. Both must grow together, or a tick would change the wrong type.
                comboValues_.push_back(kAllItemValue);
            }
            otherTypesCombo_->InsertString(otherTypesCombo_->GetCount(), name.c_str());
            comboValues_.push_back(row.nAlarmType);
        }
        // If a type occurs twice in the table, the later row decides.
        typeFilter_[row.nAlarmType] = row.bIsSubscibed;
    }
    // Each box shows the state of the filter it controls.
    for (auto& [type, box] : typeCheckBoxes_) box->SetCheck(typeFilter_[type] ? BST_CHECKED : 0);
    if (otherTypesCombo_) {
        // Item 0 is ticked only when each type in the combo box is on: with states on, on, off,
        // all ends false and item 0 stays unticked.
        bool all = true;
        for (int i = 1; i < otherTypesCombo_->GetCount(); ++i) {
            const bool on = typeFilter_[comboValues_[static_cast<size_t>(i)]];
            otherTypesCombo_->SetCheck(i, on ? 1 : 0);
            all = all && on;
        }
        otherTypesCombo_->SetCheck(0, all ? 1 : 0);
    }
}

// Reads only the table again, for the sound paths. The check boxes, the combo box and the filter
// stay as the user has set them.
void CDlgAlarmEvent::ReloadAlarmTypes() { types_.Load(business_); }

CPngButton* CDlgAlarmEvent::Button(UINT id) {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second.get();
}

CButton* CDlgAlarmEvent::TypeBox(int type) {
    auto it = typeCheckBoxes_.find(type);
    return it == typeCheckBoxes_.end() ? nullptr : it->second.get();
}

LRESULT CDlgAlarmEvent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ALARM_NOTIFY) {
        TakeNotices();
        return 0;
    }
    // wParam is the item's index and lParam its new check state.
    if (message == CCheckComboBox::kCheckToggledMessage) {
        OnOtherTypesChanged(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CDlgAlarmEvent::PreTranslateMessage(MSG* msg) {
    return IsEnterOrEscape(msg) ? TRUE : CDialog::PreTranslateMessage(msg);
}

// Handles one limited batch per message, so that mouse and paint messages get their turn during a
// burst. The longest batch time is kept in microseconds, measured with a clock that never runs
// backwards.
void CDlgAlarmEvent::TakeNotices() {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& notice : AlarmNoticeRelay::Instance().Take(kNoticesPerMessage))
        OnAlarmNotice(notice);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    longestBatchMicros_ = std::max<long long>(longestBatchMicros_, took.count());
}

bool CDlgAlarmEvent::Passes(int type) const {
    if (showEveryType_) return true;
    auto it = typeFilter_.find(type);
    // A type that the table does not contain is held back.
    return it != typeFilter_.end() && it->second;
}

void CDlgAlarmEvent::OnAlarmNotice(const KvDOMAIN::ClientTriggerInfo& notice) {
    // A notice that fails the filter leaves no trace: no row, no sound, no pop-up.
    if (!Passes(notice.AlarmType)) return;
    alarmList_.AddAlarm(notice);
    if (soundOn_) {
        sound_.Play(notice.AlarmType);
    } else {
        // With the sound off, a notice that passes ends whatever still plays or waits to start.
        sound_.Stop();
    }
    if (autoPopup_) PopUp(notice);
}

// Asks for the cameras linked to the alarm. If none are linked and the source is itself a camera,
// its own id is used: device type 131 with an empty list yields one entry, the DeviceID.
void CDlgAlarmEvent::PopUp(const KvDOMAIN::ClientTriggerInfo& notice) {
    std::vector<std::string> cameras = notice.CameraList;
    if (cameras.empty() && IsCameraDeviceType(notice.DeviceType)) cameras.push_back(notice.DeviceID);
    // The receiver is promised at least one camera, so no request goes out without one.
    if (cameras.empty()) return;
    auto record = std::make_unique<AlarmPopupInfo>(notice.DeviceID, notice.DeviceName,
                                                   GetAlarmTypeName(notice.AlarmType), cameras);
    record->isAutoPopup = true;
    // Ownership moves into the call, so the record must not be used after it.
    PostAlarmPopup(popupTarget_, std::move(record));
}

BOOL CDlgAlarmEvent::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The low word is the control id; the notification code in the high word is not looked at.
    const UINT id = LOWORD(wParam);
    switch (id) {
        case kAlarmTab:
        case kEventTab:
            // Both tabs do the same: they open a collapsed bar and leave an open one alone.
            if (!barExpanded_) ExpandBar();
            return TRUE;
        case kClear:
            ClearAlarms();
            return TRUE;
        case kAutoPopupOn:
        case kAutoPopupOff:
            // Both buttons of the pair arrive here, and the id gives the new state. A click on
            // kAutoPopupOn sets the flag, hides that button and shows kAutoPopupOff.
            autoPopup_ = id == kAutoPopupOn;
            Swap(id, autoPopup_ ? kAutoPopupOff : kAutoPopupOn);
            return TRUE;
        case kSoundOn:
        case kSoundOff:
            soundOn_ = id == kSoundOn;
            Swap(id, soundOn_ ? kSoundOff : kSoundOn);
            return TRUE;
        case kLock:
            barLocked_ = true;
            Swap(kLock, kUnlock);
            return TRUE;
        case kUnlock:
            barLocked_ = false;
            Swap(kUnlock, kLock);
            return TRUE;
        case kMaximize:
            MaximizeBar();
            return TRUE;
        case kExpand:
            ExpandBar();
            return TRUE;
        case kCollapse:
            CollapseBar();
            return TRUE;
        default:
            break;
    }
    if (id >= kFirstTypeBox && id <= kLastTypeBox) {
        OnTypeCheckBox(id);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Exchanges the two buttons of a pair; an id without a button is skipped.
void CDlgAlarmEvent::Swap(UINT hide, UINT show) {
    if (CPngButton* b = Button(hide)) b->ShowWindow(SW_HIDE);
    if (CPngButton* b = Button(show)) b->ShowWindow(SW_SHOW);
}

// Covers the alarm list as well as the filter controls, as both belong to the open bar.
void CDlgAlarmEvent::ShowFilterRow(bool show) {
    const int command = show ? SW_SHOW : SW_HIDE;
    alarmList_.ShowWindow(command);
    for (auto& entry : typeCheckBoxes_) entry.second->ShowWindow(command);
    if (otherTypesLabel_) otherTypesLabel_->ShowWindow(command);
    if (otherTypesCombo_) otherTypesCombo_->ShowWindow(command);
}

// Posted rather than sent, so the bar's own change of state is complete before the parent reacts.
// The parent is looked up each time because the window can be moved to another one.
void CDlgAlarmEvent::PostToHost(UINT message) {
    if (CWnd* parent = GetParent()) parent->PostMessage(message, 0, 0);
}

void CDlgAlarmEvent::ExpandBar() {
    // OnPaint reads this flag, so it is set before the repaint is requested.
    barExpanded_ = true;
    Swap(kExpand, kCollapse);
    ShowFilterRow(true);
    Invalidate();
    PostToHost(WM_ALARM_BAR_EXPANDED);
}

void CDlgAlarmEvent::CollapseBar() {
    barExpanded_ = false;
    Swap(kCollapse, kExpand);
    // The label and the combo box go too: they would stand over the collapsed band's buttons.
    ShowFilterRow(false);
    Invalidate();
    PostToHost(WM_ALARM_BAR_COLLAPSED);
}

// Puts the bar into the state for its stay in another host: open, and without the buttons for size
// and locking. RestoreBar is the counterpart.
void CDlgAlarmEvent::MaximizeBar() {
    // While this is false, OnMouseMove does not ask for a leave message.
    leaveTrackingArmed_ = false;
    for (UINT id : {kExpand, kCollapse, kMaximize, kLock, kUnlock}) {
        if (CPngButton* b = Button(id)) b->ShowWindow(SW_HIDE);
    }
    barExpanded_ = true;
    ShowFilterRow(true);
    Invalidate();
    PostToHost(WM_ALARM_BAR_MAXIMIZE);
}

// Brings the bar back collapsed and locked, whatever its state was before. Nothing is posted to
// the parent, because CDlgAlarm::Restore makes this call itself and lays out the window
// afterwards.
void CDlgAlarmEvent::RestoreBar() {
    leaveTrackingArmed_ = true;
    barExpanded_ = false;
    for (UINT id : {kExpand, kMaximize, kUnlock}) {
        if (CPngButton* b = Button(id)) b->ShowWindow(SW_SHOW);
    }
    for (UINT id : {kCollapse, kLock}) {
        if (CPngButton* b = Button(id)) b->ShowWindow(SW_HIDE);
    }
    // Matches kUnlock being the visible button; a locked bar does not open under the mouse.
    barLocked_ = true;
    ShowFilterRow(false);
    Invalidate();
}

// Clearing, locking, expanding and maximizing are not in the list, so they stay usable without the
// connection.
void CDlgAlarmEvent::EnableControls(bool enable) {
    for (UINT id : kvalarmevent::kConnectionButtons) {
        if (CPngButton* b = Button(id)) b->EnableWindow(enable);
    }
    for (auto& entry : typeCheckBoxes_) entry.second->EnableWindow(enable);
    if (otherTypesCombo_) otherTypesCombo_->EnableWindow(enable);
}

void CDlgAlarmEvent::ClearAlarms() {
    // Alarms are kept in two places, the rows on screen and the business layer's log, and both are
    // emptied.
    alarmList_.DeleteAllRows();
    if (business_) business_->ClearAlarmInfoLog();
}

void CDlgAlarmEvent::OnTypeCheckBox(UINT id) {
    auto it = typeOfBox_.find(id);
    if (it == typeOfBox_.end()) return;
    CButton* box = TypeBox(it->second);
    // BS_AUTOCHECKBOX has already toggled the box when the command arrives, so GetCheck gives the
    // new state. It counts from the next notice on; rows already listed stay.
    if (box) typeFilter_[it->second] = box->GetCheck() == BST_CHECKED;
}

// Carries a tick in the combo box over to the filter. An ordinary item changes its own type, while
// item 0 changes the types of all the other items and leaves those with their own check box alone.
void CDlgAlarmEvent::OnOtherTypesChanged(int item, int checked) {
    if (item < 0 || static_cast<size_t>(item) >= comboValues_.size()) return;
    const int value = comboValues_[static_cast<size_t>(item)];
    if (value != kAllItemValue) {
        typeFilter_[value] = checked != 0;
        return;
    }
    if (comboValues_.size() < 2) return;
    // Stops before index 0, which is no type. With three values, indexes 2 and 1 are set.
    for (size_t i = comboValues_.size() - 1; i >= 1; --i) {
        auto it = typeFilter_.find(comboValues_[i]);
        if (it != typeFilter_.end()) it->second = checked != 0;
    }
}

void CDlgAlarmEvent::OnMouseMove(UINT flags, CPoint point) {
    if (leaveTrackingArmed_) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = GetSafeHwnd();
        // A leave request serves for one leave only, so the flag is cleared once it is placed. If
        // the request fails the flag stays set and the next movement tries again.
        if (TrackMouseEvent(&track)) leaveTrackingArmed_ = false;
    }
    // An unlocked bar opens as soon as the mouse moves over it.
    if (!barLocked_ && !barExpanded_) ExpandBar();
    CDialog::OnMouseMove(flags, point);
}

void CDlgAlarmEvent::OnMouseLeave() {
    // Set even for a locked bar, so that leaving is still noticed after it is unlocked.
    leaveTrackingArmed_ = true;
    if (barLocked_) return;
    // Restarts the delay, so that it counts from the latest leave.
    KillTimer(kHideTimerId);
    SetTimer(kHideTimerId, kHideDelayMs);
}

// Serves two timers of this window, the delayed start of the sound and the automatic hiding; other
// ids go to the base class.
void CDlgAlarmEvent::OnTimer(UINT_PTR id) {
    if (id == CAlarmSound::kStartTimerId) {
        sound_.OnStartTimer();
        return;
    }
    if (id != kHideTimerId) {
        CDialog::OnTimer(id);
        return;
    }
    KillTimer(kHideTimerId);
    // The bar may have been locked or collapsed while the timer ran.
    if (barLocked_ || !barExpanded_) return;
    POINT cursor;
    if (!GetCursorPos(&cursor)) return;
    ScreenToClient(&cursor);
    CRect c;
    GetClientRect(&c);
    // Moving onto a button or the list also counts as leaving this window. The bar therefore
    // closes only if the cursor is really outside the client area.
    if (!c.PtInRect(cursor)) CollapseBar();
}

void CDlgAlarmEvent::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    LayoutControls();
}

void CDlgAlarmEvent::LayoutControls() {
    // A size message can arrive during creation, before there are buttons to place.
    if (buttons_.empty()) return;
    CRect c;
    GetClientRect(&c);
    const long l = c.left, t = c.top, r = c.right, b = c.bottom;
    auto place = [this](UINT id, long x, long y, int w, int h) {
        if (CPngButton* button = Button(id)) button->MoveWindow(x, y, w, h);
    };
    // Buttons on the left are measured from the left edge and those for size and locking from the
    // right, so the gap between them takes up a change of width.
    place(kAlarmTab, l + 5, t + 3, 80, 24);
    place(kEventTab, l + 87, t + 3, 80, 24);
    place(kClear, l + 172, t + 5, 20, 20);
    place(kAutoPopupOn, l + 197, t + 6, 20, 20);
    place(kAutoPopupOff, l + 197, t + 6, 20, 20);
    place(kSoundOn, l + 222, t + 7, 20, 20);
    place(kSoundOff, l + 222, t + 7, 20, 20);
    place(kExpand, r - 25, t + 5, 20, 20);
    place(kCollapse, r - 25, t + 5, 20, 20);
    place(kMaximize, r - 50, t + 5, 20, 20);
    place(kLock, r - 75, t + 5, 20, 20);
    place(kUnlock, r - 75, t + 5, 20, 20);
    if (alarmList_.GetSafeHwnd())
        alarmList_.MoveWindow(CRect(l, t + kBandHeight, r, b - kvalarmevent::kFilterRowHeight));

    // x runs along the row: a box 87 pixels wide at 10 puts the next at 10 + 87 + 15 = 112. The
    // label and combo box follow the last box.
    long x = l + 10;
    for (auto& [type, box] : typeCheckBoxes_) {
        // Six pixels a byte and the box glyph, or what the box's font and glyph really need
        // when that is more: a name is never cut.
        const int width = std::max(static_cast<int>(GetAlarmTypeName(type).size()) * 6 + 15,
                                   box->GetQWidget()->sizeHint().width());
        box->MoveWindow(x, b - 28, width, 20);
        x += width + 15;
    }
    if (otherTypesLabel_) otherTypesLabel_->MoveWindow(x + 5, b - 24, 60, 20);
    if (otherTypesCombo_) otherTypesCombo_->MoveWindow(x + 60, b - 29, 90, 20);
}

void CDlgAlarmEvent::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    CPngPainter painter(skin_);
    painter.Draw(&dc, kvalarmevent::kBandImage, c.left, c.top, c.right, c.top + kBandHeight, TRUE);
    // Collapsed, the bar consists of the band alone.
    if (!barExpanded_) return;
    // Laid down first, as a ground for the row's image drawn over it below.
    dc.FillSolidRect(CRect(c.left, c.bottom - kvalarmevent::kFilterRowHeight, c.right, c.bottom),
                     background_);
    painter.Draw(&dc, kvalarmevent::kListTopImage, c.left, c.top + kBandHeight, c.right,
                 c.top + kBandHeight + 2, TRUE);
    painter.Draw(&dc, kvalarmevent::kFilterRowImage, c.left,
                 c.bottom - kvalarmevent::kFilterRowHeight, c.right, c.bottom, TRUE);
}

HBRUSH CDlgAlarmEvent::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    if (wnd == nullptr || dc == nullptr) return brush;
    const UINT id = static_cast<UINT>(wnd->GetDlgCtrlID());
    if ((id >= kFirstTypeBox && id <= kLastTypeBox) || id == kOtherTypesLabel) {
        // Transparent: the filter row's band shows under the text.
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(boxTextColour_);
        // An empty brush fills nothing, so what OnPaint drew behind the control is not covered.
        return CBrush::Stock(NULL_BRUSH);
    }
    return brush;
}

// Cuts off the supply of notices first, then stops what they started, and destroys the list before
// the window itself goes.
void CDlgAlarmEvent::OnDestroy() {
    // Notices that arrive from now on find no window and are dropped.
    if (AlarmNoticeRelay::Instance().Target() == GetSafeHwnd())
        AlarmNoticeRelay::Instance().SetTarget(0);
    // The sound loops until it is stopped and would otherwise go on after the window; this also
    // ends a pending start timer.
    sound_.Stop();
    if (alarmList_.GetSafeHwnd()) alarmList_.DestroyWindow();
    CDialog::OnDestroy();
}
