/*
 * Holds packets in a deque under one mutex, with a condition variable for each direction of
 * waiting. A put moves the caller's data into a pooled packet and queues it with the current
 * serial; a get moves the data out and returns the emptied packet to the pool. Flush markers are
 * nodes without a packet and raise the serial. The queue starts aborted, so Init must run before
 * puts and gets succeed.
 */
#include "Players/Vidra/PacketQueue.h"

#include <algorithm>

#include "Players/Vidra/DebugOut.h"
#include "Players/Vidra/FfmpegBinding.h"

namespace packet_queue {
// The flush marker is recognised by this address in the packet's data pointer.
const uint8_t kFlushText[] = "FLUSH";
}  // namespace packet_queue

PacketQueue::~PacketQueue() {
    std::lock_guard<std::mutex> guard(lock_);
    // Queued packets join the spare list first, so the loop below frees both kinds, each once.
    FlushLocked();
    for (AVPacket*& packet : spare_) Ff().av_packet_free(&packet);
}

bool PacketQueue::IsFlush(const AVPacket* packet) {
    return packet->data == packet_queue::kFlushText;
}

void PacketQueue::Init(int maximum, int resumeAt) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        FlushLocked();
        maximum_ = maximum;
        // The level stays below the maximum, so a woken putter has room for its packet: with
        // maximum 10, both -1 and 20 give 9.
        resumeAt_ = resumeAt < 0 ? maximum - 1 : std::min(resumeAt, maximum - 1);
        abort_ = false;
        TrimLocked();
    }
    // PutFlush takes the lock itself and fails while aborted, so it runs after the block above has
    // released the mutex and cleared the abort.
    PutFlush();
}

void PacketQueue::Flush() {
    std::lock_guard<std::mutex> guard(lock_);
    FlushLocked();
    notFull_.notify_one();
}

void PacketQueue::FlushLocked() {
    for (Node& node : nodes_) {
        if (node.packet == nullptr) continue;
        Ff().av_packet_unref(node.packet);
        spare_.push_back(node.packet);
    }
    nodes_.clear();
}

void PacketQueue::TrimLocked() {
    while (!spare_.empty() && static_cast<int>(spare_.size()) > maximum_) {
        Ff().av_packet_free(&spare_.back());
        spare_.pop_back();
    }
}

void PacketQueue::Abort() {
    std::lock_guard<std::mutex> guard(lock_);
    abort_ = true;
    notEmpty_.notify_all();
    notFull_.notify_all();
}

int PacketQueue::Put(AVPacket* packet) {
    std::unique_lock<std::mutex> guard(lock_);
    if (!abort_ && static_cast<int>(nodes_.size()) >= maximum_) {
        putterWaits_ = true;
        // With maximum 100 and resume level 50, a putter that found 100 nodes sleeps until 50 are
        // left.
        notFull_.wait(guard,
                      [this] { return abort_ || static_cast<int>(nodes_.size()) <= resumeAt_; });
        putterWaits_ = false;
    }
    if (abort_) return -1;
    // Data without a reference count is copied into a counted buffer here, so the queue can own it
    // after the move.
    if (Ff().av_packet_make_refcounted(packet) < 0) {
        DebugOut("端口:%d PutPacket中调用Func_av_dup_packet失败\n", port_);
        return -1;
    }
    AVPacket* owned = nullptr;
    if (!spare_.empty()) {
        owned = spare_.back();
        spare_.pop_back();
    } else {
        owned = Ff().av_packet_alloc();
        if (owned == nullptr) {
            DebugOut("端口:%d PutPacket中调用Func_av_malloc失败\n", port_);
            return -1;
        }
    }
    Ff().av_packet_move_ref(owned, packet);
    nodes_.push_back({owned, serial_});
    if (getterWaits_) notEmpty_.notify_one();
    return 0;
}

int PacketQueue::PutFlush() {
    std::lock_guard<std::mutex> guard(lock_);
    if (abort_) return -1;
    // A marker ignores the maximum and never waits. After serial 3 it carries 4, as do the packets
    // put behind it.
    nodes_.push_back({nullptr, ++serial_});
    if (getterWaits_) notEmpty_.notify_one();
    return 0;
}

int PacketQueue::Get(AVPacket* out, int* serial) {
    std::unique_lock<std::mutex> guard(lock_);
    if (!abort_ && nodes_.empty()) {
        getterWaits_ = true;
        notEmpty_.wait(guard, [this] { return abort_ || !nodes_.empty(); });
        getterWaits_ = false;
    }
    if (abort_) return -1;
    Node node = nodes_.front();
    nodes_.pop_front();
    if (putterWaits_ && static_cast<int>(nodes_.size()) <= resumeAt_) notFull_.notify_one();
    if (serial != nullptr) *serial = node.serial;
    Ff().av_packet_unref(out);
    if (node.packet == nullptr) {
        // The marker has no buffer reference, so a later unref of out clears this static address
        // without freeing it.
        out->data = const_cast<uint8_t*>(packet_queue::kFlushText);
        out->size = 0;
        return 1;
    }
    Ff().av_packet_move_ref(out, node.packet);
    spare_.push_back(node.packet);
    return 1;
}

int PacketQueue::Serial() const {
    std::lock_guard<std::mutex> guard(lock_);
    return serial_;
}

bool PacketQueue::Drained() const {
    std::lock_guard<std::mutex> guard(lock_);
    // An empty queue alone is not enough: the taker may still be working on the last packet.
    return nodes_.empty() && getterWaits_;
}

int PacketQueue::Count() const {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(nodes_.size());
}

int PacketQueue::Pooled() const {
    std::lock_guard<std::mutex> guard(lock_);
    int held = static_cast<int>(spare_.size());
    for (const Node& node : nodes_) held += node.packet != nullptr ? 1 : 0;
    return held;
}
