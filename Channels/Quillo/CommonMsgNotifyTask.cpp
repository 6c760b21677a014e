/*
 * Passes common messages from the threads that queue them to the upper notifier on one worker
 * thread, which Queue starts when it is stopped. A message whose turn comes while no upper is set
 * is dropped.
 */
#include "Channels/Quillo/CommonMsgNotifyTask.h"

#include "Channels/Quillo/IKvNetIFNotifier.h"
#include "Channels/Quillo/NotifyTask.h"

class CCommonMsgNotifyTask::Task : public quillo::NotifyTask<COMMON_MSG> {
public:
    using NotifyTask::NotifyTask;
};

CCommonMsgNotifyTask::CCommonMsgNotifyTask()
    : task_(std::make_unique<Task>([this](const COMMON_MSG& msg) {
          // Loaded once per message, so a SetUpper on another thread cannot change the pointer
          // between the test and the call.
          if (IKvNetIFNotifier* upper = upper_.load())
              upper->onCommonMsgNotify(msg.sid, msg.type, msg.text);
      })) {}

CCommonMsgNotifyTask::~CCommonMsgNotifyTask() { Close(); }

void CCommonMsgNotifyTask::SetUpper(IKvNetIFNotifier* upper) { upper_.store(upper); }

void CCommonMsgNotifyTask::Queue(long sid, int type, const std::string& text) {
    if (task_->IsStopped()) task_->Start();
    task_->Push(new COMMON_MSG{sid, type, text}, true);
}

bool CCommonMsgNotifyTask::IsRunning() const { return !task_->IsStopped(); }

void CCommonMsgNotifyTask::Close() { task_->Close(); }
