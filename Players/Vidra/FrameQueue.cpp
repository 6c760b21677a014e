/*
 * Carries decoded pictures from one thread to another through a bounded queue, with one mutex
 * guarding its state. Put moves a picture into a blank frame from the spare list, and Get moves it
 * out and gives the emptied frame back, so frames circulate. The two wait flags spare needless
 * wake-ups and let Drained tell an idle taker from a busy one. The queue starts aborted, so Init
 * has to run before Put or Get can succeed.
 */
#include "Players/Vidra/FrameQueue.h"

#include "Players/Vidra/DebugOut.h"
#include "Players/Vidra/FfmpegBinding.h"

FrameQueue::~FrameQueue() {
    std::lock_guard<std::mutex> guard(lock_);
    FlushLocked();
    for (AVFrame*& frame : spare_) Ff().av_frame_free(&frame);
}

void FrameQueue::Init(int maximum) {
    std::lock_guard<std::mutex> guard(lock_);
    FlushLocked();
    maximum_ = maximum;
    abort_ = false;
    TrimLocked();
}

void FrameQueue::Flush() {
    std::lock_guard<std::mutex> guard(lock_);
    FlushLocked();
    notFull_.notify_one();
}

void FrameQueue::FlushLocked() {
    for (Node& node : nodes_) {
        Ff().av_frame_unref(node.frame);
        spare_.push_back(node.frame);
    }
    nodes_.clear();
}

void FrameQueue::TrimLocked() {
    // Only spare frames can go, since the queued ones still carry pictures. After Init(4) on a
    // queue holding 12 blank frames, eight are freed and four stay.
    while (!spare_.empty() && static_cast<int>(spare_.size() + nodes_.size()) > maximum_) {
        Ff().av_frame_free(&spare_.back());
        spare_.pop_back();
    }
}

void FrameQueue::Abort() {
    std::lock_guard<std::mutex> guard(lock_);
    abort_ = true;
    notEmpty_.notify_all();
    notFull_.notify_all();
}

int FrameQueue::Put(AVFrame* frame, int serial) {
    std::unique_lock<std::mutex> guard(lock_);
    if (!abort_ && static_cast<int>(nodes_.size()) >= maximum_) {
        // With a maximum of 12, a put that finds 12 pictures queued sleeps until 6 are left, so
        // six more fit before the next sleep.
        const size_t resumeAt = static_cast<size_t>(maximum_ / 2);
        putterWaits_ = true;
        notFull_.wait(guard, [&] { return abort_ || nodes_.size() <= resumeAt; });
        putterWaits_ = false;
    }
    if (abort_) return -1;
    AVFrame* slot = nullptr;
    if (!spare_.empty()) {
        slot = spare_.back();
        spare_.pop_back();
    } else {
        slot = Ff().av_frame_alloc();
        if (slot == nullptr) {
            DebugOut("av_frame_alloc 失败\n");
            return -1;
        }
    }
    // A set buf[0] marks a reference-counted frame, whose reference can move. For any other frame
    // av_frame_ref allocates buffers and copies the data.
    if (frame->buf[0] != nullptr) {
        Ff().av_frame_move_ref(slot, frame);
    } else if (Ff().av_frame_ref(slot, frame) < 0) {
        spare_.push_back(slot);
        DebugOut("av_frame_ref 失败\n");
        return -1;
    }
    nodes_.push_back({slot, serial});
    if (getterWaits_) notEmpty_.notify_one();
    return 0;
}

int FrameQueue::Get(AVFrame* out, int* serial, bool* waited) {
    std::unique_lock<std::mutex> guard(lock_);
    if (waited != nullptr) *waited = nodes_.empty();
    if (!abort_ && nodes_.empty()) {
        getterWaits_ = true;
        notEmpty_.wait(guard, [this] { return abort_ || !nodes_.empty(); });
        getterWaits_ = false;
    }
    if (abort_) return -1;
    Node node = nodes_.front();
    nodes_.pop_front();
    // av_frame_move_ref overwrites its destination without freeing it, so whatever out still holds
    // would leak.
    Ff().av_frame_unref(out);
    Ff().av_frame_move_ref(out, node.frame);
    spare_.push_back(node.frame);
    if (serial != nullptr) *serial = node.serial;
    if (putterWaits_ && static_cast<int>(nodes_.size()) <= maximum_ / 2) notFull_.notify_one();
    return 1;
}

int FrameQueue::PeekLast(AVFrame** out) {
    std::lock_guard<std::mutex> guard(lock_);
    if (abort_ || nodes_.empty()) return -1;
    AVFrame* copy = Ff().av_frame_alloc();
    if (copy == nullptr) {
        DebugOut("PeekLastFrame: av_frame_alloc 失败\n");
        return -1;
    }
    if (Ff().av_frame_ref(copy, nodes_.back().frame) < 0) {
        Ff().av_frame_free(&copy);
        DebugOut("av_frame_ref 失败\n");
        return -1;
    }
    *out = copy;
    return 0;
}

bool FrameQueue::Drained() const {
    std::lock_guard<std::mutex> guard(lock_);
    return nodes_.empty() && getterWaits_;
}

int FrameQueue::Count() const {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(nodes_.size());
}

int FrameQueue::Pooled() const {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(nodes_.size() + spare_.size());
}
