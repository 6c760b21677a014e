/*
 * Runs one media stream as a small state machine on its own thread. Opened starts the thread after
 * the request; OnAnswer and OnMediaData change the state and wake it, and Step does the slow work
 * of connecting to the media server and watching both time-outs. Results leave as posted statuses,
 * while media data goes straight to the notifier on the thread that brought it. Close must come
 * before destruction.
 */
#include "Channels/Tessel/VideoStream.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "Channels/Tessel/AVConnector.h"
#include "Channels/Tessel/INetMediaNotifier.h"
#include "Channels/Tessel/MakeHoleThread.h"
#include "Channels/Tessel/RemoteSessionFactory.h"
#include "Channels/Tessel/StreamStatusProcTask.h"
#include "Platform/Win/ThreadName.h"
#include "Signalling/Session/SokelTime.h"

namespace {

// A wait that only a wake-up or the close ends.
constexpr std::chrono::milliseconds kNoLimit{-1};

// Not a strict sequence: data sets kDataArrived whatever the state was, and kFailureReported is
// left again when an answer or data comes late.
enum StreamState {
    kRequested = 0,
    kAnswered = 1,
    kConnected = 2,
    kDataArrived = 3,
    kFailureReported = 4,
};

// Signalling failures of an answer that reach the caller as they are.
bool IsPassedCode(int result) {
    // For example, -1309 is posted unchanged, while -1308 is not listed and becomes kStreamFailed.
    switch (result) {
        case -1201:
        case -1309:
        case -1310:
        case -1311:
        case -1312:
        case -1313:
        case -1314:
        case -1354:
        case -1355:
        case -1356:
            return true;
        default:
            return false;
    }
}

}  // namespace

CVideoStream::CVideoStream(CRemoteSessionFactory& sessions, std::shared_ptr<CAVConnector> connector,
                           std::shared_ptr<CStreamStatusProcTask> status, bool receiveFrames)
    : sessions_(sessions),
      connector_(std::move(connector)),
      status_(std::move(status)),
      receiveFrames_(receiveFrames),
      holePunch_(std::make_unique<CMakeHoleThread>(connector_)) {}

// Closing from here is not possible: Close calls Bye, which is pure virtual once the derived part
// is gone. A thread still joinable at this point would end the process, so the stream must be
// closed earlier.
CVideoStream::~CVideoStream() {
    // The kinds close before their part goes; this only catches a stream never closed.
    holePunch_->Stop();
}

std::shared_ptr<CRemoteNetSession> CVideoStream::Session() const { return sessions_.MainSession(); }

bool CVideoStream::PassesCode(int result) const { return IsPassedCode(result); }

void CVideoStream::PostStatus(int status, int value) {
    if (status_) status_->PostStatus(status, GetHandle(), value);
}

bool CVideoStream::IsOpen() const {
    std::shared_lock<std::shared_mutex> guard(openLock_);
    return open_;
}

void CVideoStream::SetOpen(bool open) {
    std::unique_lock<std::shared_mutex> guard(openLock_);
    open_ = open;
}

void CVideoStream::SetTimeOut(unsigned ms, bool enabled) {
    timeOutMs_.store(ms);
    timeOutEnabled_.store(enabled);
    // Lets a thread that is already waiting work out its wait again with the new values.
    Wake();
}

// What the thread reads is set before it starts; with the stream not yet open, ThreadBody would
// end at once. A result of 0 or less starts nothing. kRequested cannot overwrite an answer, since
// the factory lists the stream, and so finds it for answers, only after the open has returned.
long CVideoStream::Opened(long result) {
    if (result <= 0) return result;
    openTime_.store(SokelTime::Now());
    SetOpen(true);
    requestHandle_.store(result);
    state_.store(kRequested);
    std::lock_guard<std::mutex> guard(closeLock_);
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread(&CVideoStream::ThreadBody, this);
        } catch (const std::system_error&) {
            // Not reported by the open: the stream then never connects and is closed as usual.
        }
    }
    return result;
}

// Only stores and wakes; the connecting is left to the stream's thread. The answer is copied under
// its lock before the state changes, so that Step finds it complete when it sees kAnswered.
void CVideoStream::OnAnswer(const char*, KvDOMAIN::MediaInfo* answer, int result) {
    if (PassesCode(result)) {
        PostStatus(result);
        return;
    }
    if (result < 0 || answer == nullptr) {
        PostStatus(kStreamFailed);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(answerLock_);
        answer_ = *answer;
    }
    state_.store(kAnswered);
    Wake();
}

long CVideoStream::OnMediaData(INetMediaNotifier* notifier, int value, int payloadType,
                               const char* data, int length) {
    StopHolePunch();
    // Set before the state, so that the thread, once it sees kDataArrived, measures from this time
    // and not from an older one.
    lastDataTime_.store(SokelTime::Now());
    // A connected stream's thread sleeps until its data time-out, whatever comes meanwhile;
    // the first data after anything else moves it on.
    const int before = state_.exchange(kDataArrived);
    if (!WatchesData() || (before != kConnected && before != kDataArrived)) Wake();
    if (notifier == nullptr || !IsOpen()) return -1;
    const char type = static_cast<char>(payloadType);
    return UsesAudio() ? notifier->OnReceiveVoiceStreamData(GetHandle(), value, type, data, length)
                       : notifier->OnReceiveVideoStreamData(GetHandle(), value, type, data, length);
}

// Here result is first the transport's session number and then the code of each later step, so the
// number is saved before it is overwritten. A failure at any step goes through CloseAvSession,
// which leaves the transport alone if no session was started.
long CVideoStream::OpenAvSession(const char* ssrcText, const char* ip, int port) {
    const int candidate = std::atoi(ssrcText == nullptr ? "" : ssrcText);
    KvDOMAIN::InetAddress server(ip, static_cast<uint16_t>(port), 0);
    {
        std::lock_guard<std::mutex> guard(answerLock_);
        mediaServer_ = server;
    }
    if (!connector_) return -1;
    long result = connector_->StartSession(GetOwnSsrc());
    if (result >= 0) {
        transportSession_.store(result);
        result = connector_->SetReceiveDataMode(result, receiveFrames_);
    }
    // Known before the first datagram can come: the server streams once the session is set.
    joinedSsrc_.store(candidate);
    if (result >= 0) result = connector_->JoinSession(transportSession_.load(), candidate);
    if (result >= 0) {
        // Media count only from this address: the transport refuses every other sender.
        result = connector_->AddDestination(transportSession_.load(), server);
    }
    if (result < 0) {
        CloseAvSession();
        return result;
    }
    return 0;
}

long CVideoStream::CloseAvSession() {
    StopHolePunch();
    const long session = transportSession_.exchange(-1);
    const int ssrc = joinedSsrc_.exchange(-1);
    if (session < 0 || !connector_) return 0;
    KvDOMAIN::InetAddress server;
    {
        std::lock_guard<std::mutex> guard(answerLock_);
        server = mediaServer_;
    }
    connector_->LeaveSession(session, ssrc);
    connector_->DelDestination(session, server);
    connector_->StopSession(session);
    return 0;
}

long CVideoStream::StartHolePunch() {
    KvDOMAIN::InetAddress server;
    {
        std::lock_guard<std::mutex> guard(answerLock_);
        server = mediaServer_;
    }
    return holePunch_->Start(server) ? 0 : -1;
}

long CVideoStream::StopHolePunch() {
    holePunch_->Stop();
    return 0;
}

long CVideoStream::SendData(char* data, int length, int payloadType, int extension) {
    const long session = transportSession_.load();
    if (session < 0 || !connector_) return -1;
    return connector_->SendData(session, joinedSsrc_.load(), data, length, payloadType, extension);
}

// The thread is joined before the transport session is closed, or it could still open one
// afterwards. stopThread_ stays set, so a stream object is good for one opening.
long CVideoStream::Close() {
    std::lock_guard<std::mutex> guard(closeLock_);
    if (!IsOpen()) return 0;
    SetOpen(false);
    {
        std::lock_guard<std::mutex> wakeGuard(wakeLock_);
        // Set under the lock of the wait, or the thread could test the flag, miss the notify and
        // sleep on.
        stopThread_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    const long handle = GetHandle();
    if (handle >= 0) {
        if (std::shared_ptr<CRemoteNetSession> session = Session()) Bye(*session, handle);
    }
    CloseAvSession();
    return 0;
}

bool CVideoStream::TimedOut(uint32_t since) const {
    return timeOutEnabled_.load() &&
           SokelTime::Since(since) > SokelTime::ScaledMs(timeOutMs_.load());
}

void CVideoStream::Wake() {
    {
        std::lock_guard<std::mutex> guard(wakeLock_);
        woken_ = true;
    }
    wake_.notify_all();
}

// Waits until the stream closes, something wakes the thread, or `limit` has passed (kNoLimit:
// no limit). False when the stream closes.
bool CVideoStream::WaitFor(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(wakeLock_);
    // woken_ keeps a wake that came before the wait began, so it is not lost. A wake without any
    // change does no harm, because Step looks at the state and the times again.
    const auto woken = [this] { return stopThread_ || woken_; };
    if (limit < std::chrono::milliseconds::zero()) {
        wake_.wait(lock, woken);
    } else {
        wake_.wait_for(lock, limit, woken);
    }
    woken_ = false;
    return !stopThread_;
}

// Until the time-out measured from `since` is over (kNoLimit while it is off).
std::chrono::milliseconds CVideoStream::UntilTimeOut(uint32_t since) const {
    if (!timeOutEnabled_.load()) return kNoLimit;
    // With a limit of 10000 and 4000 passed the wait is 6001, because TimedOut needs more than the
    // limit: exactly 10000 does not count yet.
    const uint32_t limit = SokelTime::ScaledMs(timeOutMs_.load());
    const uint32_t passed = SokelTime::Since(since);
    // One tick past the limit, where TimedOut holds.
    return std::chrono::milliseconds(passed > limit ? 1 : limit - passed + 1);
}

void CVideoStream::ThreadBody() {
    NameThisThread("te-stream");
    while (IsOpen() && Step()) {
    }
}

bool CVideoStream::Step() {
    switch (state_.load()) {
        case kRequested:
            if (TimedOut(openTime_.load())) {
                PostStatus(kStreamNoAnswer);
                state_.store(kFailureReported);
                return true;
            }
            return WaitFor(UntilTimeOut(openTime_.load()));
        case kAnswered: {
            KvDOMAIN::MediaInfo answer;
            {
                std::lock_guard<std::mutex> guard(answerLock_);
                answer = answer_;
            }
            const int port = UsesAudio() ? answer.AudioPort : answer.VideoPort;
            const int payload = UsesAudio() ? answer.AudioPayloads[0] : answer.VideoPayloads[0];
            // The punch starts only when the session has opened. After a failure the thread ends,
            // but the stream stays listed until it is closed.
            if (OpenAvSession(answer.Ssrc, answer.ConnectionAddress, port) < 0 ||
                StartHolePunch() < 0) {
                PostStatus(kStreamFailed);
                return false;
            }
            // Starts the data time-out at the connection, so a stream that gets no frame at all is
            // reported too.
            lastDataTime_.store(SokelTime::Now());
            // Data may have come already; only a stream still answered moves on.
            int expected = kAnswered;
            state_.compare_exchange_strong(expected, kConnected);
            PostStatus(kStreamConnected, payload);
            return true;
        }
        // Example with a limit of 10000: connected at 0, data at 7000. The thread wakes at 10001,
        // finds kDataArrived, goes back to kConnected and waits another 7000, until 17001. A kind
        // that does not watch its data ends the thread here instead.
        case kDataArrived:
            if (!WatchesData()) return false;
            state_.store(kConnected);
            return true;
        case kConnected:
            if (!WatchesData()) return WaitFor(kNoLimit);
            if (TimedOut(lastDataTime_.load())) {
                PostStatus(kStreamNoData);
                state_.store(kFailureReported);
                return true;
            }
            return WaitFor(UntilTimeOut(lastDataTime_.load()));
        default:
            return WaitFor(kNoLimit);
    }
}
