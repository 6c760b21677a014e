#pragma once
// CDlgAlarmEvent: the content of the alarm bar. It takes the alarm notices of the platform,
// drops the types the operator filtered out, appends the others to the alarm list, plays the
// type's sound and, with automatic pop-up on, asks the main frame to show the cameras linked
// to the alarm. Collapsed only its 30-pixel button band shows; expanded the list and the type
// filter row show too. Unlocked, it expands under the mouse and collapses 2 s after it left.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/Alarm/AlarmSound.h"
#include "Client/Alarm/AlarmTypeTable.h"
#include "Client/Alarm/DlgAlarmInfo.h"
#include "Platform/Ui/Brush.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Dialog.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/Static.h"
#include "UiKit/CheckComboBox.h"
#include "UiKit/PngButton.h"

class IBusiness;
class IUIManager;
struct ButtonStyle;

class CDlgAlarmEvent : public CDialog {
public:
    // Buttons of the band.
    static constexpr UINT kAlarmTab = 3001;
    static constexpr UINT kEventTab = 3002;
    static constexpr UINT kClear = 3003;
    static constexpr UINT kAutoPopupOn = 3004;
    static constexpr UINT kAutoPopupOff = 3005;
    static constexpr UINT kSoundOn = 3006;
    static constexpr UINT kSoundOff = 3007;
    static constexpr UINT kLock = 3008;
    static constexpr UINT kUnlock = 3009;
    static constexpr UINT kMaximize = 3010;
    static constexpr UINT kExpand = 3011;
    static constexpr UINT kCollapse = 3012;
    static constexpr UINT kFirstTypeBox = 3021;
    static constexpr UINT kLastTypeBox = 3061;
    static constexpr UINT kOtherTypesCombo = 3062;
    static constexpr UINT kOtherTypesLabel = 3063;
    static constexpr int kAllItemValue = 0xFFFF;
    static constexpr UINT_PTR kHideTimerId = 1;
    static constexpr UINT kHideDelayMs = 2000;
    static constexpr int kBandHeight = 30;
    // Notices handled per message; the rest wait behind the events queued meanwhile.
    static constexpr size_t kNoticesPerMessage = 50;

    // programFolder holds alarmsound/; empty takes the running program's folder.
    explicit CDlgAlarmEvent(std::string programFolder = std::string());
    ~CDlgAlarmEvent() override;

    void SetContext(IBusiness* business, IUIManager* host);
    BOOL Create(HMODULE skinModule, CWnd* parent);
    // Where pop-up requests go: the main frame. Without one, the parent's parent.
    void SetPopupTarget(HWND target);

    // Back from the alarm plug-in: collapsed, locked, the right-hand buttons shown again.
    void RestoreBar();
    // The alarm service connection is up (true) or down.
    void EnableControls(bool enable);
    // The alarm settings were saved: the sounds follow the table as it is now.
    void ReloadAlarmTypes();

    // One alarm notice, on the GUI thread.
    void OnAlarmNotice(const KvDOMAIN::ClientTriggerInfo& notice);

    bool IsExpanded() const { return barExpanded_; }
    bool IsLocked() const { return barLocked_; }
    bool IsAutoPopup() const { return autoPopup_; }
    bool IsSoundOn() const { return soundOn_; }
    const std::map<int, bool>& TypeFilter() const { return typeFilter_; }
    bool ShowsEveryType() const { return showEveryType_; }
    CDlgAlarmInfo& AlarmList() { return alarmList_; }
    CPngButton* Button(UINT id);
    CButton* TypeBox(int type);
    CCheckComboBox* OtherTypesCombo() { return otherTypesCombo_.get(); }
    CStatic* OtherTypesLabel() { return otherTypesLabel_.get(); }
    CAlarmSound& Sound() { return sound_; }
    // The longest time one batch of notices kept the GUI thread, in microseconds.
    long long LongestNoticeBatchMicros() const { return longestBatchMicros_; }

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    void OnTimer(UINT_PTR id) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    void OnDestroy() override;

private:
    // The band's text buttons are written in the label style.
    void CreateControls(const ButtonStyle& labelStyle);
    void CreateTypeControls();
    void LayoutControls();
    void Swap(UINT hide, UINT show);
    void ShowFilterRow(bool show);
    void ExpandBar();
    void CollapseBar();
    void MaximizeBar();
    void ClearAlarms();
    void OnTypeCheckBox(UINT id);
    void OnOtherTypesChanged(int item, int checked);
    bool Passes(int type) const;
    void PopUp(const KvDOMAIN::ClientTriggerInfo& notice);
    void TakeNotices();
    void PostToHost(UINT message);

    IBusiness* business_ = nullptr;
    HMODULE skin_ = 0;
    HWND popupTarget_ = 0;
    bool autoPopup_ = false;
    bool soundOn_ = false;
    bool barLocked_ = true;
    bool barExpanded_ = false;
    bool leaveTrackingArmed_ = true;
    bool hideTimerRunning_ = false;
    bool showEveryType_ = false;  // the type table could not be read
    CFont font_;
    COLORREF background_ = RGB(36, 38, 42);
    COLORREF boxTextColour_ = RGB(214, 216, 220);
    std::map<UINT, std::unique_ptr<CPngButton>> buttons_;
    CDlgAlarmInfo alarmList_;
    std::map<int, std::unique_ptr<CButton>> typeCheckBoxes_;  // by type number
    std::map<UINT, int> typeOfBox_;                            // control id to type
    std::unique_ptr<CStatic> otherTypesLabel_;
    std::unique_ptr<CCheckComboBox> otherTypesCombo_;
    std::vector<int> comboValues_;  // the value of each combo item
    std::map<int, bool> typeFilter_;
    AlarmTypeTable types_;
    CAlarmSound sound_;
    long long longestBatchMicros_ = 0;
};
