#include "Players/Vidra/FrameQueue.h"

#include "Players/Vidra/DebugOut.h"
#include "Players/Vidra/FfmpegBinding.h"

namespace {

AVFrame* NewReference(const AVFrame* frame, const char* allocFailed) {
    AVFrame* copy = Ff().av_frame_alloc();
    if (copy == nullptr) {
        DebugOut("%s", allocFailed);
        return nullptr;
    }
    if (Ff().av_frame_ref(copy, frame) < 0) {
        Ff().av_frame_free(&copy);
        DebugOut("av_frame_ref 失败\n");
        return nullptr;
    }
    return copy;
}

}  // namespace

FrameQueue::~FrameQueue() {
    std::lock_guard<std::mutex> guard(lock_);
    FlushLocked();
}

void FrameQueue::Init(int maximum) {
    std::lock_guard<std::mutex> guard(lock_);
    FlushLocked();
    maximum_ = maximum;
    abort_ = false;
}

void FrameQueue::Flush() {
    std::lock_guard<std::mutex> guard(lock_);
    FlushLocked();
    changed_.notify_all();
}

void FrameQueue::FlushLocked() {
    for (Node& node : nodes_) Ff().av_frame_free(&node.frame);
    nodes_.clear();
}

void FrameQueue::Abort() {
    std::lock_guard<std::mutex> guard(lock_);
    abort_ = true;
    changed_.notify_all();
}

int FrameQueue::Put(const AVFrame* frame, int serial) {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return abort_ || static_cast<int>(nodes_.size()) < maximum_; });
    if (abort_) return -1;
    AVFrame* copy = NewReference(frame, "av_frame_alloc 失败\n");
    if (copy == nullptr) return -1;
    nodes_.push_back({copy, serial});
    changed_.notify_all();
    return 0;
}

int FrameQueue::Get(AVFrame** out, int* serial, bool* waited) {
    std::unique_lock<std::mutex> guard(lock_);
    if (waited != nullptr) *waited = nodes_.empty();
    changed_.wait(guard, [this] { return abort_ || !nodes_.empty(); });
    if (abort_) return -1;
    *out = nodes_.front().frame;
    if (serial != nullptr) *serial = nodes_.front().serial;
    nodes_.pop_front();
    changed_.notify_all();
    return 1;
}

int FrameQueue::PeekLast(AVFrame** out) {
    std::lock_guard<std::mutex> guard(lock_);
    if (abort_ || nodes_.empty()) return -1;
    *out = NewReference(nodes_.back().frame, "PeekLastFrame: av_frame_alloc 失败\n");
    return *out != nullptr ? 0 : -1;
}

int FrameQueue::Count() const {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(nodes_.size());
}
