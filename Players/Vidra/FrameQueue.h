#pragma once
// Decoded pictures between the decoding thread and the rendering thread, at most `maximum`.
// Pictures are never copied: a reference-counted picture's reference moves through the queue.
// The frames that carry them are kept for reuse, at most `maximum`, so a steady stream
// allocates nothing per picture. A put that found the queue full waits until half of it has
// been taken, so a decoder ahead of the display wakes once per run of pictures, not per
// picture.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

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

    // Queues frame's picture, waiting while full: a reference-counted frame's reference moves
    // in and frame is left blank; any other is copied. 0, or -1 when aborted or out of memory
    // (frame untouched).
    int Put(AVFrame* frame, int serial);
    // 1 with the oldest picture moved into out (unreferenced first); -1 when aborted. waited
    // tells whether the queue was empty when asked.
    int Get(AVFrame* out, int* serial = nullptr, bool* waited = nullptr);
    // 0 with a new reference to the newest picture, which stays queued; -1 when there is none.
    int PeekLast(AVFrame** out);

    int Count() const;
    // Empty, with its taker waiting for more.
    bool Drained() const;
    // Frames held, queued or kept for reuse; never more than the maximum.
    int Pooled() const;

private:
    struct Node {
        AVFrame* frame;
        int serial;
    };
    void FlushLocked();
    void TrimLocked();

    mutable std::mutex lock_;
    std::condition_variable notEmpty_;
    std::condition_variable notFull_;
    std::deque<Node> nodes_;       // guarded by lock_
    std::vector<AVFrame*> spare_;  // blank frames for reuse; guarded by lock_
    int maximum_ = 0;              // guarded by lock_
    bool abort_ = true;            // guarded by lock_
    bool getterWaits_ = false;     // guarded by lock_
    bool putterWaits_ = false;     // guarded by lock_
};
