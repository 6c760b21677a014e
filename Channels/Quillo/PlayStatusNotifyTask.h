#pragma once
// The one thread that hands every channel status to the business layer in posting order
// (onVideoStatusNotify). Channels post and never wait: when the queue is full, the oldest status
// of the same channel still queued gives way to the new one.
#include <atomic>
#include <memory>
#include <mutex>

class IKvNetIFNotifier;

// One channel status: kinds 1 real play, 2 playback, 3 download, 4 talkback.
struct VIDEO_INFO {
    long status = 0;
    long channel = 0;
    int kind = 0;
};

class CPlayStatusNotifyTask {
public:
    CPlayStatusNotifyTask();
    ~CPlayStatusNotifyTask();
    CPlayStatusNotifyTask(const CPlayStatusNotifyTask&) = delete;
    CPlayStatusNotifyTask& operator=(const CPlayStatusNotifyTask&) = delete;

    void SetUpper(IKvNetIFNotifier* upper);
    // Starts the thread; statuses posted before wait for it. -1 when it cannot start.
    int Start();
    bool IsRunning() const;
    void Post(long status, long channel, int kind);
    // The thread ends and is joined; later posts are dropped.
    void Close();

private:
    class Task;
    void Replace(VIDEO_INFO* info);

    std::atomic<IKvNetIFNotifier*> upper_{nullptr};
    std::mutex postLock_;  // one poster at a time may rearrange a full queue
    std::unique_ptr<Task> task_;
};
