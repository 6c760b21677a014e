#pragma once
// The one thread that hands the platform's common messages to the business layer in arrival
// order (onCommonMsgNotify). It starts with the first message.
#include <atomic>
#include <memory>
#include <string>

class IKvNetIFNotifier;

struct COMMON_MSG {
    long sid = 0;
    int type = 0;
    std::string text;
};

class CCommonMsgNotifyTask {
public:
    CCommonMsgNotifyTask();
    ~CCommonMsgNotifyTask();
    CCommonMsgNotifyTask(const CCommonMsgNotifyTask&) = delete;
    CCommonMsgNotifyTask& operator=(const CCommonMsgNotifyTask&) = delete;

    void SetUpper(IKvNetIFNotifier* upper);
    // Starts the thread when it is stopped (a failed start leaves the message queued for a
    // later one), then queues a copy, waiting while the queue is full.
    void Queue(long sid, int type, const std::string& text);
    bool IsRunning() const;
    // The thread ends and is joined; later messages are dropped.
    void Close();

private:
    class Task;
    std::atomic<IKvNetIFNotifier*> upper_{nullptr};
    std::unique_ptr<Task> task_;
};
