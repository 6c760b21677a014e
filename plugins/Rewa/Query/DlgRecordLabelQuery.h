#pragma once
// CDlgRecordLabelQuery: the label query of the playback page: a day and a location. The
// collector hands each complete search to the record-information hub (on the GUI thread);
// pages go to no window.
#include <vector>

#include "Common/Domain/RecordingRecords.h"
#include "plugins/Rewa/Query/DlgQueryBase.h"
#include "plugins/Rewa/Query/PageCollector.h"

class CDlgRecordLabelQuery : public CDlgQueryBase {
public:
    static constexpr UINT kTemplateId = 1031;

    explicit CDlgRecordLabelQuery(CollectorClock& clock = CollectorClock::Steady());
    ~CDlgRecordLabelQuery() override;

    static long ProcRecordMarkCallback(const char* cameraId, int queryId, int error, int total,
                                       std::vector<KvDOMAIN::RecordMark>& page, void* user);

protected:
    void ClearResults() override;
    long StartSearch(const std::string& cameraId, time_t day, time_t now,
                     std::string* logText) override;
    std::string FailedStartTip(const std::string& name) const override;
    bool Register() override;
    void Withdraw() override;

private:
    void OnPage(const std::string& cameraId, int queryId, int error, int total,
                const std::vector<KvDOMAIN::RecordMark>& page);
    void OnMarkQueryComplete(int queryId, std::vector<KvDOMAIN::RecordMark>& marks);

    PageCollector<KvDOMAIN::RecordMark> collector_;
};
