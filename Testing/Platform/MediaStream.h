#pragma once
// One stream of the media server: after the receiver's hello it sends the program stream frame
// by frame as RTP (TCP: each packet after its 2-byte big-endian length), paced against the
// frames' PTS, and follows the playback controls. Owns its sending thread.
#include <netinet/in.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Testing/Platform/MansRtspRequest.h"
#include "Testing/Platform/PlatformTypes.h"
#include "Testing/Platform/PsFile.h"
#include "Testing/Platform/RtpView.h"

namespace kvtest {

struct StreamSetup {
    std::string callId;
    std::string kind;  // "Play" loops for ever; "Playback" and "Download" end with the file
    std::string deviceId;
    uint32_t ssrc = 0;
    bool tcp = false;
    double pace = 1.0;      // 0: as fast as the socket takes it; talkback voice keeps real time
    bool talkback = false;  // an audio call: a coded tone goes out, the client's voice comes in
    // A download that continues a partial file: its program stream goes out from this byte.
    int64_t startByte = 0;
    // > 0: a playback lasting this long, the media sent round after round, its stamps rising.
    int64_t seconds = 0;
    static constexpr int64_t kMaxSeconds = 86400;
};

class MediaStream {
public:
    using EndedHandler = std::function<void(int id)>;
    using ProgressHandler = std::function<void()>;

    // `udpSocket` is the media server's socket that UDP media leave from (borrowed). `onEnded`
    // and `onProgress` (any change of Info) are called on the stream's thread, without its lock.
    MediaStream(int id, StreamSetup setup, std::shared_ptr<const PsFile> media, int udpSocket,
                EndedHandler onEnded, ProgressHandler onProgress);
    ~MediaStream();
    MediaStream(const MediaStream&) = delete;
    MediaStream& operator=(const MediaStream&) = delete;

    const StreamSetup& Setup() const { return setup_; }
    // The receiver's connection (owned from now on) or its UDP address; the first one counts.
    // `early`: what the connection brought in behind the hello (a talker's first voice).
    void AttachTcp(int fd, std::string early = std::string());
    void AttachUdp(const sockaddr_in& peer);
    void Control(const MansRtspRequest& request);
    // Resets the receiver's TCP connection (the call stays up); false without one.
    bool ResetConnection();
    // One RTP packet of the client's voice; kept by talkback streams only, and over UDP only
    // from the address the hello came from.
    void OnVoicePacket(const RtpView& packet, const sockaddr_in* from);
    StreamInfo Info() const;
    void Stop();

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    void SendVideo();
    // A recording sent whole: the stream ends and says so.
    void EndRecording();
    void SendVoice();
    // The client's voice over the stream's TCP connection, until it closes.
    void ReadVoice(int fd, std::string early);
    bool WaitForReceiver();
    bool SendPacket(const std::vector<uint8_t>& packet);
    int64_t RelativePts(std::size_t index) const;
    void Progressed() const;

    const int id_;
    const StreamSetup setup_;
    const std::shared_ptr<const PsFile> media_;
    const int udpSocket_;
    const EndedHandler onEnded_;
    const ProgressHandler onProgress_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;      // guarded by mutex_
    bool attached_ = false;  // guarded by mutex_
    int fd_ = -1;            // guarded by mutex_; the sending thread reads it once attached
    std::string early_;      // guarded by mutex_: bytes that came behind the TCP hello
    sockaddr_in peer_{};     // guarded by mutex_
    bool paused_ = false;    // guarded by mutex_
    double scale_ = 1.0;     // guarded by mutex_
    bool rebase_ = false;    // guarded by mutex_: the pacing clock restarts at the next frame
    long seekFrame_ = -1;    // guarded by mutex_
    int64_t seekOffset_ = 0;  // guarded by mutex_; the round a seek lands in, in 90 kHz
    StreamInfo info_;        // guarded by mutex_
    std::thread thread_;
    std::thread voiceReader_;  // the sending thread's own until Stop joins it
};

}  // namespace kvtest
