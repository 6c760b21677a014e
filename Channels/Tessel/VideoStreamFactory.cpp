/*
 * Keeps the list of open streams and routes what comes in: answers find their stream by request
 * handle, media data by SSRC. openLock_ is held across a whole open and listLock_ for the list
 * alone; where both are needed, openLock_ is taken first. Lookups return shared pointers, so a
 * stream can still be used after the list lock is released, even if it is removed meanwhile.
 */
#include "Channels/Tessel/VideoStreamFactory.h"

#include <algorithm>

#include "Channels/Tessel/INetMediaNotifier.h"
#include "Channels/Tessel/StreamStatusProcTask.h"

CVideoStreamFactory::CVideoStreamFactory() : status_(std::make_shared<CStreamStatusProcTask>()) {}

CVideoStreamFactory::~CVideoStreamFactory() {
    ClearStreams();
    StopStatusTask();
}

void CVideoStreamFactory::StopStatusTask() { status_->Stop(); }

void CVideoStreamFactory::SetNotifier(INetMediaNotifier* notifier) {
    // Kept in two places because the ways differ: media data uses this copy directly, statuses go
    // through the task.
    notifier_.store(notifier);
    status_->SetNotifier(notifier);
}

// The lock covers the request and the listing together. If open returns 7 and the answer for 7
// comes before push_back, OnAnswer waits for the lock and then finds the stream. The answer must
// therefore come on another thread than the one inside open.
long CVideoStreamFactory::OpenStream(const std::shared_ptr<CVideoStream>& stream,
                                     const std::function<long()>& open) {
    std::lock_guard<std::mutex> guard(openLock_);
    const long result = open();
    if (result > 0) {
        std::unique_lock<std::shared_mutex> listGuard(listLock_);
        streams_.push_back(stream);
    }
    return result;
}

void CVideoStreamFactory::RemoveStream(const std::shared_ptr<CVideoStream>& stream) {
    std::unique_lock<std::shared_mutex> guard(listLock_);
    streams_.erase(std::remove(streams_.begin(), streams_.end(), stream), streams_.end());
}

std::shared_ptr<CVideoStream> CVideoStreamFactory::FindByHandle(long handle) const {
    std::shared_lock<std::shared_mutex> guard(listLock_);
    for (const auto& stream : streams_) {
        if (stream->GetHandle() == handle) return stream;
    }
    return nullptr;
}

// A stream not yet joined, or closed again, has the SSRC -1, so its data finds it only between
// joining and closing.
std::shared_ptr<CVideoStream> CVideoStreamFactory::FindBySsrc(int ssrc) const {
    std::shared_lock<std::shared_mutex> guard(listLock_);
    for (const auto& stream : streams_) {
        if (stream->GetSsrc() == ssrc) return stream;
    }
    return nullptr;
}

size_t CVideoStreamFactory::StreamCount() const {
    std::shared_lock<std::shared_mutex> guard(listLock_);
    return streams_.size();
}

void CVideoStreamFactory::ClearStreams() {
    std::vector<std::shared_ptr<CVideoStream>> streams;
    {
        std::shared_lock<std::shared_mutex> guard(listLock_);
        streams = streams_;
    }
    // Closed outside the list lock: a close joins the stream's thread and sends its bye.
    for (const auto& stream : streams) stream->Close();
    // Only the copied streams are erased, so one opened meanwhile stays listed.
    std::unique_lock<std::shared_mutex> guard(listLock_);
    for (const auto& stream : streams) {
        streams_.erase(std::remove(streams_.begin(), streams_.end(), stream), streams_.end());
    }
}

// The pointer in user must be the factory that was registered with the callback, because the cast
// is unchecked.
void CVideoStreamFactory::OnAnswerCallback(long requestHandle, const char* text,
                                           KvDOMAIN::MediaInfo* answer, int result, void* user) {
    static_cast<CVideoStreamFactory*>(user)->OnAnswer(requestHandle, text, answer, result);
}

void CVideoStreamFactory::OnDataCallback(long, int value, int ssrc, int payloadType,
                                         const char* data, int length, void* user) {
    static_cast<CVideoStreamFactory*>(user)->OnData(value, ssrc, payloadType, data, length);
}

void CVideoStreamFactory::OnAnswer(long requestHandle, const char* text,
                                   KvDOMAIN::MediaInfo* answer, int result) {
    std::shared_ptr<CVideoStream> stream = FindByHandle(requestHandle);
    if (!stream) {
        // An open under way may own this handle: its stream is added once the open returns.
        std::lock_guard<std::mutex> guard(openLock_);
        stream = FindByHandle(requestHandle);
    }
    if (stream) {
        stream->OnAnswer(text, answer, result);
        return;
    }
    status_->PostStatus(kStreamUnknownHandle, requestHandle, -1);
}

void CVideoStreamFactory::OnData(int value, int ssrc, int payloadType, const char* data,
                                 int length) {
    // Data with an unknown SSRC is dropped. The list lock is already released when the notifier
    // runs, so a slow receiver does not hold up opens and closes.
    if (std::shared_ptr<CVideoStream> stream = FindBySsrc(ssrc)) {
        stream->OnMediaData(notifier_.load(), value, payloadType, data, length);
    }
}
