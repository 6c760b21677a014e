#pragma once
// The one-thread task that carries download statuses off the net interface's notification
// thread: the callback queues {handle, status}, the task's thread hands each on in order.
// The view owns one from its initialisation to its teardown. ACE stays in the source.
#include <functional>
#include <memory>

namespace DOWNLOADSTATUS {

struct st_Callback_Result {
    long handle = 0;
    int status = 0;
};

class DownloadStatusTask {
public:
    using Handler = std::function<void(long handle, int status)>;

    DownloadStatusTask();
    ~DownloadStatusTask();  // stops it
    DownloadStatusTask(const DownloadStatusTask&) = delete;
    DownloadStatusTask& operator=(const DownloadStatusTask&) = delete;

    // Opens the queue and starts the thread, which calls the handler; false when the thread
    // cannot start.
    bool Start(Handler handler);
    // Queues at the tail, waiting while the queue is full; false once stopped.
    bool Put(long handle, int status);
    // Closes the queue (what waits there is dropped) and joins the thread. Idempotent.
    void Stop();

    // How many records the queue holds before Put waits.
    static std::size_t Capacity();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace DOWNLOADSTATUS
