#pragma once
// RecordInfoHub: the one hub of the process through which the query panels and the remote-play
// road announce records and labels. Every broadcast runs its listeners, in registration order,
// under the hub's lock: a listener must not call back into the hub.
#include <mutex>
#include <vector>

#include "plugins/Rewa/Hub/IRecordInfoProc.h"

class RecordInfoHub {
public:
    static RecordInfoHub* GetInstance();

    RecordInfoHub(const RecordInfoHub&) = delete;
    RecordInfoHub& operator=(const RecordInfoHub&) = delete;

    void AddListener(IRecordInfoProc* listener);
    // The main dialog goes with its window; a hub that outlives it must not call it.
    void RemoveListener(IRecordInfoProc* listener);
    void ClearRecordInfo();
    void SetRecordInfo(int window, std::vector<KvDOMAIN::RecordInfo>& records);
    void ClearRecordMark();
    void SetRecordMark(int window, std::vector<KvDOMAIN::RecordMark>& marks);

private:
    RecordInfoHub() = default;

    std::mutex lock_;
    std::vector<IRecordInfoProc*> listeners_;  // guarded by lock_; not owned
};
