#pragma once
// One media session with the platform on the client side: the request, the wait for the
// answer, the transport session to the media server of the answer, the hole punch, the
// answer and data time-outs and every state change posted as a status. The kinds differ in
// their request, their bye and how they read the answer.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "Common/Domain/InetAddress.h"
#include "Common/Domain/MediaInfo.h"

class CAVConnector;
class CMakeHoleThread;
class CRemoteNetSession;
class CRemoteSessionFactory;
class CStreamStatusProcTask;
class INetMediaNotifier;

// Stream statuses besides the signalling codes passed on.
constexpr int kStreamConnected = 0;
constexpr int kStreamUnknownHandle = -1;
constexpr int kStreamNoAnswer = -2;
constexpr int kStreamFailed = -3;
constexpr int kStreamNoData = -4;

class CVideoStream {
public:
    CVideoStream(CRemoteSessionFactory& sessions, std::shared_ptr<CAVConnector> connector,
                 std::shared_ptr<CStreamStatusProcTask> status, bool receiveFrames);
    virtual ~CVideoStream();
    CVideoStream(const CVideoStream&) = delete;
    CVideoStream& operator=(const CVideoStream&) = delete;

    long GetHandle() const { return requestHandle_.load(); }
    int GetSsrc() const { return joinedSsrc_.load(); }
    int GetOwnSsrc() const { return ownSsrc_.load(); }
    int GetState() const { return state_.load(); }

    virtual void OnAnswer(const char* text, KvDOMAIN::MediaInfo* answer, int result);
    virtual long OnMediaData(INetMediaNotifier* notifier, int value, int payloadType,
                             const char* data, int length);
    void SetTimeOut(unsigned ms, bool enabled);
    long OpenAvSession(const char* ssrcText, const char* ip, int port);
    long CloseAvSession();
    long StartHolePunch();
    long StopHolePunch();
    bool IsOpen() const;
    void SetOpen(bool open);
    // Stops the thread, sends the bye while the main session is held, closes the transport
    // session. Any thread but the stream's own; a second call does nothing.
    long Close();
    // Sends one frame on the transport session (talkback voice).
    long SendData(char* data, int length, int payloadType, int extension);

protected:
    // After the request: a result above 0 opens the stream. Returns the result.
    long Opened(long result);
    std::shared_ptr<CRemoteNetSession> Session() const;
    virtual long Bye(CRemoteNetSession& session, long handle) = 0;
    // Answer codes passed on as they are; others become -3.
    virtual bool PassesCode(int result) const;
    // The media block of the answer the stream connects to.
    virtual bool UsesAudio() const { return false; }
    // Talkback watches no data: its thread ends with the first voice frame.
    virtual bool WatchesData() const { return true; }
    void PostStatus(int status, int value = -1);

    std::atomic<int> ownSsrc_{-1};

private:
    void ThreadBody();
    // One pass of the state machine; false ends the thread.
    bool Step();
    void Wake();
    bool WaitFor(std::chrono::milliseconds limit);
    std::chrono::milliseconds UntilTimeOut(uint32_t since) const;
    bool TimedOut(uint32_t since) const;

    CRemoteSessionFactory& sessions_;
    const std::shared_ptr<CAVConnector> connector_;
    const std::shared_ptr<CStreamStatusProcTask> status_;
    const bool receiveFrames_;

    std::atomic<int> state_{-1};
    std::atomic<long> requestHandle_{-1};
    std::atomic<long> transportSession_{-1};
    std::atomic<int> joinedSsrc_{-1};
    std::atomic<uint32_t> openTime_{0};
    std::atomic<uint32_t> lastDataTime_{0};
    std::atomic<unsigned> timeOutMs_{10000};
    std::atomic<bool> timeOutEnabled_{true};

    mutable std::shared_mutex openLock_;
    bool open_ = false;  // guarded by openLock_

    std::mutex answerLock_;
    KvDOMAIN::MediaInfo answer_;         // guarded by answerLock_
    KvDOMAIN::InetAddress mediaServer_;  // guarded by answerLock_

    std::unique_ptr<CMakeHoleThread> holePunch_;

    std::mutex closeLock_;  // one Close at a time
    std::mutex wakeLock_;
    std::condition_variable wake_;
    bool stopThread_ = false;  // guarded by wakeLock_
    bool woken_ = false;       // guarded by wakeLock_
    std::thread thread_;       // guarded by closeLock_
};
