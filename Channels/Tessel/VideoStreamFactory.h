#pragma once
// The open streams of one CTessel, found by request handle (answers, closes) and by SSRC
// (media data), and the status task that carries their statuses to the caller.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "Channels/Tessel/VideoStream.h"

class CStreamStatusProcTask;
class INetMediaNotifier;

class CVideoStreamFactory {
public:
    CVideoStreamFactory();
    ~CVideoStreamFactory();
    CVideoStreamFactory(const CVideoStreamFactory&) = delete;
    CVideoStreamFactory& operator=(const CVideoStreamFactory&) = delete;

    // Sends the stream's request (open) and adds the stream when it succeeds, as one step
    // against the answers, so that an answer never overtakes its stream. Returns the result.
    long OpenStream(const std::shared_ptr<CVideoStream>& stream, const std::function<long()>& open);
    void RemoveStream(const std::shared_ptr<CVideoStream>& stream);
    std::shared_ptr<CVideoStream> FindByHandle(long handle) const;
    std::shared_ptr<CVideoStream> FindBySsrc(int ssrc) const;
    // Closes every stream (each with its bye while the main session is held), then empties
    // the list.
    void ClearStreams();
    // Stops the status task (its thread joined); no status reaches the caller afterwards.
    void StopStatusTask();

    void SetNotifier(INetMediaNotifier* notifier);
    std::shared_ptr<CStreamStatusProcTask> StatusTask() const { return status_; }
    size_t StreamCount() const;

    static void OnAnswerCallback(long requestHandle, const char* text, KvDOMAIN::MediaInfo* answer,
                                 int result, void* user);
    static void OnDataCallback(long sessionHandle, int value, int ssrc, int payloadType,
                               const char* data, int length, void* user);

private:
    void OnAnswer(long requestHandle, const char* text, KvDOMAIN::MediaInfo* answer, int result);
    void OnData(int value, int ssrc, int payloadType, const char* data, int length);

    mutable std::shared_mutex listLock_;
    std::vector<std::shared_ptr<CVideoStream>> streams_;  // guarded by listLock_
    std::mutex openLock_;  // an open's request and add; an unknown answer waits for it
    const std::shared_ptr<CStreamStatusProcTask> status_;
    std::atomic<INetMediaNotifier*> notifier_{nullptr};
};
