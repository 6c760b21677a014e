#pragma once
// CDlgAlarmInfo: the list of received alarms in the expanded alarm bar: time, "name(id)" and
// type of each alarm, with a preview button that shows the cameras linked to its source.
// Each row keeps its source and type as data; the texts are only shown.
#include <cstddef>
#include <deque>
#include <string>

#include "Common/Domain/NoticeRecords.h"
#include "Platform/Ui/Dialog.h"
#include "UiKit/ListCtrlCl.h"

class IBusiness;

class CDlgAlarmInfo : public CDialog {
public:
    static constexpr UINT kListId = 3000;
    // The oldest rows go beyond this many.
    static constexpr size_t kMaxRows = 10000;

    struct AlarmRow {
        std::string sourceId;
        std::string sourceName;
        std::string typeName;
        int deviceType = 0;
    };

    explicit CDlgAlarmInfo(CWnd* parent = nullptr);

    void SetSkinModule(HMODULE module) { skin_ = module; }
    void SetBusiness(IBusiness* business) { business_ = business; }
    // Where pop-up requests go (the main frame).
    void SetPopupTarget(HWND target) { popupTarget_ = target; }
    BOOL Create(CWnd* parent);

    // Appends the alarm's row and stores its camera links.
    void AddAlarm(const KvDOMAIN::ClientTriggerInfo& notice);
    void DeleteAllRows();
    // The preview of a row (the list's button, WM_ALARM_PREVIEW).
    void OnAlarmPreview(int row);

    size_t RowCount() const { return rows_.size(); }
    const AlarmRow& Row(size_t i) const { return rows_[i]; }
    CListCtrlCl& List() { return list_; }

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    void LayoutControls();

    HMODULE skin_ = 0;
    IBusiness* business_ = nullptr;
    HWND popupTarget_ = 0;
    COLORREF background_ = RGB(36, 38, 42);
    CListCtrlCl list_;
    std::deque<AlarmRow> rows_;  // one per list row, in the same order
};
