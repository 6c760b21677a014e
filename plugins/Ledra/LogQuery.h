#pragma once
// What the local log page asks of the log and what comes back, handed from its worker thread
// to the page on the GUI thread.
#include <mutex>
#include <string>
#include <vector>

#include "Common/Domain/LocalRecords.h"
#include "Platform/Ui/WinDef.h"

class IBusiness;

namespace ledra {

struct LocalLogQuery {
    std::string user;     // empty for every user
    long type = 0;        // 0 every type
    long operations = 0;  // sum of operation bits, 0 every operation
    long begin = 0;       // log time values, ends included
    long end = 0;
};

struct QueryOutcome {
    long result = 0;
    std::vector<CLocalLogInfo> rows;
};

// GetLocalLog with the query's filters; the times are widened with their sign.
QueryOutcome RunQuery(IBusiness& business, const LocalLogQuery& query);

// One outcome waiting for the GUI thread, and the window told of it.
class OutcomeSlot {
public:
    void SetTarget(HWND target, UINT message);
    // Any thread: keeps the outcome and posts the message.
    void Deliver(QueryOutcome outcome);
    // GUI thread: false when nothing waits.
    bool Take(QueryOutcome& outcome);

private:
    std::mutex lock_;
    HWND target_ = 0;        // guarded by lock_
    UINT message_ = 0;       // guarded by lock_
    bool waiting_ = false;   // guarded by lock_
    QueryOutcome outcome_;   // guarded by lock_
};

}  // namespace ledra
