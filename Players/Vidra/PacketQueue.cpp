#include "Players/Vidra/PacketQueue.h"

#include "Players/Vidra/DebugOut.h"
#include "Players/Vidra/FfmpegBinding.h"

namespace {
// The flush marker is recognised by this address in the packet's data pointer.
const uint8_t kFlushText[] = "FLUSH";
}  // namespace

PacketQueue::~PacketQueue() {
    std::lock_guard<std::mutex> guard(lock_);
    FlushLocked();
}

bool PacketQueue::IsFlush(const AVPacket* packet) { return packet->data == kFlushText; }

void PacketQueue::Init(int maximum) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        FlushLocked();
        maximum_ = maximum;
        abort_ = false;
    }
    PutFlush();
}

void PacketQueue::Flush() {
    std::lock_guard<std::mutex> guard(lock_);
    FlushLocked();
    changed_.notify_all();
}

void PacketQueue::FlushLocked() {
    for (Node& node : nodes_) {
        if (node.packet != nullptr) Ff().av_packet_free(&node.packet);
    }
    nodes_.clear();
}

void PacketQueue::Abort() {
    std::lock_guard<std::mutex> guard(lock_);
    abort_ = true;
    changed_.notify_all();
}

int PacketQueue::Put(AVPacket* packet) {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return abort_ || static_cast<int>(nodes_.size()) < maximum_; });
    if (abort_) return -1;
    if (Ff().av_packet_make_refcounted(packet) < 0) {
        DebugOut("端口:%d PutPacket中调用Func_av_dup_packet失败\n", port_);
        return -1;
    }
    AVPacket* owned = Ff().av_packet_alloc();
    if (owned == nullptr) {
        DebugOut("端口:%d PutPacket中调用Func_av_malloc失败\n", port_);
        return -1;
    }
    Ff().av_packet_move_ref(owned, packet);
    nodes_.push_back({owned, serial_});
    changed_.notify_all();
    return 0;
}

int PacketQueue::PutFlush() {
    std::lock_guard<std::mutex> guard(lock_);
    if (abort_) return -1;
    nodes_.push_back({nullptr, ++serial_});
    changed_.notify_all();
    return 0;
}

int PacketQueue::Get(AVPacket* out, int* serial) {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return abort_ || !nodes_.empty(); });
    if (abort_) return -1;
    Node node = nodes_.front();
    nodes_.pop_front();
    changed_.notify_all();
    if (serial != nullptr) *serial = node.serial;
    Ff().av_packet_unref(out);
    if (node.packet == nullptr) {
        out->data = const_cast<uint8_t*>(kFlushText);
        out->size = 0;
        return 1;
    }
    Ff().av_packet_move_ref(out, node.packet);
    Ff().av_packet_free(&node.packet);
    return 1;
}

int PacketQueue::Serial() const {
    std::lock_guard<std::mutex> guard(lock_);
    return serial_;
}

int PacketQueue::Count() const {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(nodes_.size());
}
