#pragma once
// Decoded pictures between the decoding thread and the rendering thread, at most `maximum`.
// The queue holds its own reference to each picture; pictures are never copied.
#include <condition_variable>
#include <deque>
#include <mutex>

struct AVFrame;

class FrameQueue {
public:
    FrameQueue() = default;
    ~FrameQueue();
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // Empties the queue, sets its maximum and clears the abort.
    void Init(int maximum);
    void Flush();
    void Abort();

    // Queues a new reference to frame (the caller keeps its own); waits while full.
    // 0, or -1 when aborted or out of memory.
    int Put(const AVFrame* frame, int serial);
    // 1 with the queue's reference handed to the caller; -1 when aborted. waited tells
    // whether the queue was empty when asked.
    int Get(AVFrame** out, int* serial = nullptr, bool* waited = nullptr);
    // 0 with a new reference to the newest picture, which stays queued; -1 when there is none.
    int PeekLast(AVFrame** out);

    int Count() const;

private:
    struct Node {
        AVFrame* frame;
        int serial;
    };
    void FlushLocked();

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Node> nodes_;  // guarded by lock_
    int maximum_ = 0;         // guarded by lock_
    bool abort_ = true;       // guarded by lock_
};
