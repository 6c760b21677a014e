#pragma once
// CDlgRecordGeneralQuery: the general query of the playback page. The operator picks a day, a
// search location and the record kinds, ticks up to 16 cameras in the device panel and
// presses the query button: one search per camera, windows 1, 2, 3 ... in order. Pages go
// at once to their window and to the collector, which hands every complete search to the
// record-information hub. Pages and completions arrive on other threads and are handed to
// the GUI thread, where the query table lives; the hub's listeners run there too.
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/Domain/RecordingRecords.h"
#include "DeviceTree/Tree/GuiQueue.h"
#include "Platform/Ui/Brush.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ComboBox.h"
#include "Platform/Ui/DateTimeCtrl.h"
#include "Platform/Ui/Dialog.h"
#include "Platform/Ui/Font.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"
#include "plugins/Rewa/Query/PageCollector.h"

class CDlgCommonInfoTip;
class CDlgOperateTip;
class IBusiness;

class CDlgRecordGeneralQuery : public CDialog {
public:
    static constexpr UINT kTemplateId = 1030;
    static constexpr UINT kQueryButton = 3000, kStartDay = 3002, kEndDay = 3004, kLocation = 3006,
                          kScheduled = 3009, kAlarm = 3010;
    static constexpr int kMaxCameras = 16;

    explicit CDlgRecordGeneralQuery(CollectorClock& clock = CollectorClock::Steady());
    ~CDlgRecordGeneralQuery() override;

    void SetBusiness(IBusiness* business) { business_ = business; }
    void SetSkinModule(HMODULE skin) { skin_ = skin; }
    // Tests pin the wall clock.
    void SetNow(std::function<time_t()> now) { now_ = std::move(now); }
    BOOL Create(CWnd* parent);
    void ShowPanel(bool show);
    void OnQuery();
    void OnStartDateChanged();

    static long ProcRecordInfoCallback(const char* cameraId, int queryId, int error, int total,
                                       std::vector<KvDOMAIN::RecordInfo>& page, void* user);

    CDlgCommonInfoTip* InfoTip() const { return info_tip_.get(); }
    CDlgOperateTip* OperateTip() const { return operate_tip_.get(); }
    CDateTimeCtrl& StartDay() { return start_day_; }
    CDateTimeCtrl& EndDay() { return end_day_; }
    CButton& Check(UINT id) { return id == kScheduled ? scheduled_ : alarm_; }
    CComboBox& Location() { return location_; }
    CPngButton& QueryButton() { return query_; }
    PageCollector<KvDOMAIN::RecordInfo>& Collector() { return collector_; }
    size_t PendingQueries() const { return queries_.size(); }

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    void CreateControls();
    void MakeLabel(CFontStatic& label, UINT id, const char* text);
    void OnPage(const std::string& cameraId, int queryId, int error, int total,
                const std::vector<KvDOMAIN::RecordInfo>& page);
    void OnQueryResultTip(const std::string& cameraId, int error);
    void OnQueryComplete(int queryId, std::vector<KvDOMAIN::RecordInfo>& records);
    void ShowInfo(const std::string& text);
    void ShowOperate(const std::string& text);
    time_t Now() const { return now_ ? now_() : std::time(nullptr); }

    CFontStatic start_label_, end_label_, location_label_, blue_legend_, red_legend_;
    CDateTimeCtrl start_day_, end_day_;
    CComboBox location_;
    CButton scheduled_, alarm_;
    CPngButton query_;
    std::unique_ptr<CDlgCommonInfoTip> info_tip_;
    std::unique_ptr<CDlgOperateTip> operate_tip_;
    CFont text_font_;
    CBrush check_brush_;
    COLORREF background_ = 0;
    IBusiness* business_ = nullptr;  // not owned
    HMODULE skin_ = 0;
    bool registered_ = false;
    std::function<time_t()> now_;
    std::map<int, int> queries_;  // GUI thread: query id -> window number
    PageCollector<KvDOMAIN::RecordInfo> collector_;
    std::unique_ptr<CGuiQueue> gui_;  // last: what the other threads hand over goes first
};
