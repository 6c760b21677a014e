#pragma once
// The one thread that hands every stream status to the caller, in posting order, through a
// queue with water marks. The ACE task lives in the implementation.
#include <atomic>
#include <memory>

class INetMediaNotifier;

class CStreamStatusProcTask {
public:
    CStreamStatusProcTask();
    ~CStreamStatusProcTask();
    CStreamStatusProcTask(const CStreamStatusProcTask&) = delete;
    CStreamStatusProcTask& operator=(const CStreamStatusProcTask&) = delete;

    // Opens the queue and starts the thread; -1 when it cannot start or already runs.
    int Start();
    void SetNotifier(INetMediaNotifier* notifier);
    // Waits while the queue is at its high water mark; false once the task is stopped.
    bool PostStatus(int status, long handle, int value);
    // Closes the queue, joins the thread and frees what was left in it.
    void Stop();

private:
    class Task;
    std::unique_ptr<Task> task_;
};
