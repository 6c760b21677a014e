#include "Channels/Quillo/PlayStatusNotifyTask.h"

#include <algorithm>

#include "Channels/Quillo/IKvNetIFNotifier.h"
#include "Channels/Quillo/NotifyTask.h"

class CPlayStatusNotifyTask::Task : public quillo::NotifyTask<VIDEO_INFO> {
public:
    using NotifyTask::NotifyTask;
};

CPlayStatusNotifyTask::CPlayStatusNotifyTask()
    : task_(std::make_unique<Task>([this](const VIDEO_INFO& info) {
          if (IKvNetIFNotifier* upper = upper_.load())
              upper->onVideoStatusNotify(info.status, info.channel, info.kind);
      })) {}

CPlayStatusNotifyTask::~CPlayStatusNotifyTask() { Close(); }

void CPlayStatusNotifyTask::SetUpper(IKvNetIFNotifier* upper) { upper_.store(upper); }

int CPlayStatusNotifyTask::Start() { return task_->Start() ? 0 : -1; }

bool CPlayStatusNotifyTask::IsRunning() const { return !task_->IsStopped(); }

void CPlayStatusNotifyTask::Post(long status, long channel, int kind) {
    auto* info = new VIDEO_INFO{status, channel, kind};
    std::lock_guard<std::mutex> guard(postLock_);
    if (task_->Push(info, false)) return;
    Replace(info);
}

// A slow business callback must not hold up a channel's state machine: the queue is taken
// out whole, the oldest status of the same channel (or, when it has none queued, the oldest of
// all) leaves, the rest goes back in its order and the new status joins at the tail.
void CPlayStatusNotifyTask::Replace(VIDEO_INFO* info) {
    std::vector<VIDEO_INFO*> queued = task_->TakeAll();
    auto gone = std::find_if(queued.begin(), queued.end(),
                             [&](const VIDEO_INFO* q) { return q->channel == info->channel; });
    if (gone == queued.end()) gone = queued.begin();
    if (gone != queued.end()) {
        delete *gone;
        queued.erase(gone);
    }
    queued.push_back(info);
    for (VIDEO_INFO* q : queued) {
        if (!task_->Push(q, false)) delete q;
    }
}

void CPlayStatusNotifyTask::Close() { task_->Close(); }
