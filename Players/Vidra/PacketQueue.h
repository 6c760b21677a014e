#pragma once
// Packets between the reading thread and a decoding thread, at most `maximum` of them: a put
// on a full queue waits until the queue holds `resumeAt` or fewer, a get on an empty one for
// a put, and an abort releases both. A resume level below maximum - 1 lets a reader that is
// ahead of its decoder wake once per run of packets instead of once per packet.
// The flush marker tells the decoder to drop its state; every packet carries the serial of
// the last marker before it, so pictures decoded before a seek can be told apart.
// The packets that carry the queued data are kept for reuse, at most `maximum`, so a steady
// stream allocates no packet per put.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

struct AVPacket;

class PacketQueue {
public:
    PacketQueue() = default;
    ~PacketQueue();
    PacketQueue(const PacketQueue&) = delete;
    PacketQueue& operator=(const PacketQueue&) = delete;

    void SetPort(int port) { port_ = port; }

    // Empties the queue, sets its maximum and resume level (-1: maximum - 1), clears the
    // abort and puts the flush marker.
    void Init(int maximum, int resumeAt = -1);
    // Frees every queued packet.
    void Flush();
    // Releases every waiter; puts and gets fail until the next Init.
    void Abort();

    // 0: the queue owns the packet's data and packet is left blank. -1 (aborted, or no memory):
    // packet is untouched and stays the caller's.
    int Put(AVPacket* packet);
    // The flush marker, under a new serial; -1 when aborted.
    int PutFlush();
    // 1 with the oldest packet moved into out (a flush marker answers IsFlush); -1 aborted.
    int Get(AVPacket* out, int* serial = nullptr);

    int Serial() const;
    int Count() const;
    // Empty, with its taker waiting for more.
    bool Drained() const;
    // Packets held, queued or kept for reuse; never more than the maximum.
    int Pooled() const;

    static bool IsFlush(const AVPacket* packet);

private:
    struct Node {
        AVPacket* packet;  // null for the flush marker
        int serial;
    };
    void FlushLocked();
    void TrimLocked();

    int port_ = 0;
    mutable std::mutex lock_;
    std::condition_variable notEmpty_;
    std::condition_variable notFull_;
    std::deque<Node> nodes_;        // guarded by lock_
    std::vector<AVPacket*> spare_;  // blank packets for reuse; guarded by lock_
    int maximum_ = 0;               // guarded by lock_
    int resumeAt_ = 0;              // guarded by lock_
    bool abort_ = true;             // guarded by lock_
    int serial_ = 0;                // guarded by lock_
    bool getterWaits_ = false;      // guarded by lock_
    bool putterWaits_ = false;      // guarded by lock_
};
