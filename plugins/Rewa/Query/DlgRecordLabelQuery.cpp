/*
 * Searches for the labels of recordings and passes them to the hub one whole search at a time.
 * Pages go from the library's thread through the GUI queue to OnPage, then to the collector, whose
 * worker posts the joined marks back for OnMarkQueryComplete. The window number entered by OnQuery
 * is needed only at that last step, so until then the table just tells whether the search is still
 * awaited.
 */
#include "plugins/Rewa/Query/DlgRecordLabelQuery.h"

#include "Business/IBusiness.h"
#include "plugins/Rewa/Hub/RecordInfoHub.h"
#include "plugins/Rewa/Query/QueryTexts.h"
#include "plugins/Rewa/Query/RecordCondition.h"

// The worker's marks are copied into the task, as they do not outlive the delivery. With a pitch
// of 30 the last row ends at 85, and the button follows at 95.
CDlgRecordLabelQuery::CDlgRecordLabelQuery(CollectorClock& clock)
    : CDlgQueryBase(Look{kTemplateId, 30, 95, 141}),
      collector_([this](int id, std::vector<KvDOMAIN::RecordMark>& marks) {
          if (gui_ != nullptr)
              gui_->Post([this, id, marks]() mutable { OnMarkQueryComplete(id, marks); });
      }, clock) {}

// The worker must have ended before the members its delivery uses are destroyed.
CDlgRecordLabelQuery::~CDlgRecordLabelQuery() { collector_.Stop(); }

void CDlgRecordLabelQuery::ClearResults() { RecordInfoHub::GetInstance()->ClearRecordMark(); }

long CDlgRecordLabelQuery::StartSearch(const std::string& id, time_t day, time_t now,
                                       std::string* logText) {
    HLV_DATA_TYPE::RECORD_MARKCOND condition = rewa::MakeMarkCondition(id, day, now);
    const std::string start = rewa::SearchLogTimeText(condition.StartTime);
    const std::string end = rewa::SearchLogTimeText(condition.EndTime);
    *logText = rewa::Format("远程查询<%s>摄像机从<%s>到<%s>的录像标签操作", id.c_str(),
                            start.c_str(), end.c_str());
    // A negative id goes back unchanged: OnQuery shows the tip and writes the failed operation
    // record, so here only the debug log is added.
    const long queryId = business_->RecordMarkQuery(Slot(), &condition);
    if (queryId < 0)
        business_->WriteDebugLog(KV_LOG_INFO, "执行查询<%s>摄像机从<%s>到<%s>时间失败:<%ld>",
                                 id.c_str(), start.c_str(), end.c_str(), queryId);
    return queryId;
}

std::string CDlgRecordLabelQuery::FailedStartTip(const std::string& name) const {
    return rewa::Format("%s 查询失败~", name.c_str());
}

bool CDlgRecordLabelQuery::Register() {
    const bool ok = business_->SetProcRecordMarkCallback(Slot(), ProcRecordMarkCallback, this);
    if (!ok) business_->WriteDebugLog(KV_LOG_DEBUG, "设置查询录像标签回调函数失败");
    return ok;
}

// The callback goes first, then the worker is joined, so neither can post to the panel afterwards.
void CDlgRecordLabelQuery::Withdraw() {
    business_->SetProcRecordMarkCallback(Slot(), nullptr, nullptr);
    collector_.Stop();
}

long CDlgRecordLabelQuery::ProcRecordMarkCallback(const char* cameraId, int queryId, int error,
                                                  int total,
                                                  std::vector<KvDOMAIN::RecordMark>& page,
                                                  void* user) {
    auto* panel = static_cast<CDlgRecordLabelQuery*>(user);
    if (panel == nullptr || panel->gui_ == nullptr || !panel->queries_.MayAwait(queryId))
        return kUnknownQuery;
    // A std::string must not be built from a null pointer, so a missing camera id becomes an empty
    // one.
    std::string id = cameraId != nullptr ? cameraId : "";
    panel->gui_->Post([panel, id, queryId, error, total, page] {
        panel->OnPage(id, queryId, error, total, page);
    });
    return 0;
}

void CDlgRecordLabelQuery::OnPage(const std::string& cameraId, int queryId, int error, int total,
                                  const std::vector<KvDOMAIN::RecordMark>& page) {
    if (!queries_.Contains(queryId)) return;
    // Both cases end the search, but the tip tells a failure from a search that found no labels.
    if (error != 0 || total <= 0) {
        queries_.Take(queryId);
        const std::string name = CameraName(cameraId);
        return ShowInfo(error != 0 ? rewa::Format("%s 查询标签失败~", name.c_str())
                                   : rewa::Format("%s 未查到标签", name.c_str()));
    }
    collector_.AddPage(queryId, total, page);
}

void CDlgRecordLabelQuery::OnMarkQueryComplete(int queryId,
                                               std::vector<KvDOMAIN::RecordMark>& marks) {
    // 0 means that the search failed or was replaced by a newer query; its marks are dropped
    // instead of landing in a window that now belongs to another search.
    const int window = queries_.Take(queryId);
    if (window > 0) RecordInfoHub::GetInstance()->SetRecordMark(window, marks);
}
