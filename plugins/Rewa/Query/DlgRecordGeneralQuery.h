#pragma once
// CDlgRecordGeneralQuery: the general query of the playback page: the day, the location and
// the record kinds. Every page goes at once to its window and to the collector, which hands
// each complete search to the record-information hub (on the GUI thread).
#include <vector>

#include "Common/Domain/RecordingRecords.h"
#include "Platform/Ui/Brush.h"
#include "Platform/Ui/Button.h"
#include "plugins/Rewa/Query/DlgQueryBase.h"
#include "plugins/Rewa/Query/PageCollector.h"

class CDlgRecordGeneralQuery : public CDlgQueryBase {
public:
    static constexpr UINT kTemplateId = 1030;
    static constexpr UINT kScheduled = 3009, kAlarm = 3010;

    explicit CDlgRecordGeneralQuery(CollectorClock& clock = CollectorClock::Steady());
    ~CDlgRecordGeneralQuery() override;

    static long ProcRecordInfoCallback(const char* cameraId, int queryId, int error, int total,
                                       std::vector<KvDOMAIN::RecordInfo>& page, void* user);

    CButton& Check(UINT id) { return id == kScheduled ? scheduled_ : alarm_; }
    PageCollector<KvDOMAIN::RecordInfo>& Collector() { return collector_; }

protected:
    void CreateOwnControls() override;
    void PlaceOwnControls() override;
    bool Ready() override;
    void ClearResults() override;
    long StartSearch(const std::string& cameraId, time_t day, time_t now,
                     std::string* logText) override;
    std::string FailedStartTip(const std::string& name) const override;
    bool Register() override;
    void Withdraw() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    void OnPage(const std::string& cameraId, int queryId, int error, int total,
                const std::vector<KvDOMAIN::RecordInfo>& page);
    void OnQueryComplete(int queryId, std::vector<KvDOMAIN::RecordInfo>& records);

    CFontStatic blue_legend_, red_legend_;
    CButton scheduled_, alarm_;
    CBrush check_brush_;
    PageCollector<KvDOMAIN::RecordInfo> collector_;
};
