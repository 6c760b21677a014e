/*
 * Sends one media stream to one receiver on a thread of its own, which first waits for a receiver
 * to be attached and then sends either paced program stream frames or a coded tone. Calls from
 * other threads change fields under mutex_ and signal wake_; the sending thread acts on them
 * between frames. Info hands out a copy of the state kept under the same lock, so progress is
 * reported only after the lock is released. On shutdown the threads are joined before the
 * connection's descriptor is closed.
 */
#include "Testing/Platform/MediaStream.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "Testing/Platform/PsMuxer.h"
#include "Testing/Platform/RtpPacketizer.h"
#include "Testing/Platform/ToneCoder.h"

namespace kvtest {
namespace {

// PTS ticks per second: 45000 ticks are half a second.
constexpr double kClockRate = 90000.0;

// Takes what came in behind the hello first, then reads the connection.
bool ReceiveVoiceBytes(int fd, std::string& early, uint8_t* data, std::size_t size) {
    // With 1 early byte and a size of 2, one byte is copied here and the other comes from the
    // socket. A size of 0 succeeds without reading.
    std::size_t got = std::min(size, early.size());
    std::copy(early.begin(), early.begin() + static_cast<std::ptrdiff_t>(got), data);
    early.erase(0, got);
    while (got < size) {
        const ssize_t n = recv(fd, data + got, size - got, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // 0 is the peer's orderly close, a negative value an error; a partly filled buffer is
        // given up either way.
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

MediaStream::MediaStream(int id, StreamSetup setup, std::shared_ptr<const PsFile> media,
                         int udpSocket, EndedHandler onEnded, ProgressHandler onProgress)
    : id_(id),
      setup_(std::move(setup)),
      media_(std::move(media)),
      udpSocket_(udpSocket),
      onEnded_(std::move(onEnded)),
      onProgress_(std::move(onProgress)) {
    info_.id = id_;
    info_.callId = setup_.callId;
    info_.kind = setup_.kind;
    info_.deviceId = setup_.deviceId;
    info_.ssrc = setup_.ssrc;
    info_.tcp = setup_.tcp;
    info_.talkback = setup_.talkback;
    // Started last, in the body, so that the thread finds every member constructed and info_
    // filled in.
    thread_ = std::thread(&MediaStream::Run, this);
}

// The threads use this object's members, and destroying a std::thread that is still joinable would
// terminate the process.
MediaStream::~MediaStream() { Stop(); }

// Must not run on the stream's own thread, for instance from inside onEnded, since it joins that
// thread.
void MediaStream::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_ && !thread_.joinable()) {
            return;
        }
        // Set under the lock, so that a thread between testing its condition and falling asleep
        // cannot miss it.
        stop_ = true;
        if (fd_ >= 0) {
            // Unblocks a send that waits for a receiver that no longer reads.
            shutdown(fd_, SHUT_RDWR);
        }
    }
    wake_.notify_all();
    // The sending thread is joined first because it is the one that assigns voiceReader_.
    if (thread_.joinable()) {
        thread_.join();
    }
    // Its connection was shut down above, which ends its read.
    if (voiceReader_.joinable()) {
        voiceReader_.join();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Closed only after both joins: a number closed earlier could be reused for another file while
    // a thread still sends or reads on it.
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

void MediaStream::AttachTcp(int fd, std::string early) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The descriptor belongs to this stream as soon as it is passed in, so one that comes too
        // late is closed here rather than leaked.
        if (attached_ || stop_) {
            close(fd);
            return;
        }
        fd_ = fd;
        early_ = std::move(early);
        attached_ = true;
        info_.connected = true;
    }
    wake_.notify_all();
    Progressed();
}

// A repeated hello changes nothing, so the peer address stays fixed once it is set.
void MediaStream::AttachUdp(const sockaddr_in& peer) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (attached_ || stop_) {
            return;
        }
        peer_ = peer;
        attached_ = true;
        info_.connected = true;
    }
    wake_.notify_all();
    Progressed();
}

bool MediaStream::ResetConnection() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ < 0) {
        return false;
    }
    // Lingering for 0 seconds makes the final close discard unsent data and send a reset instead
    // of an orderly end.
    const linger hard{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    // The number stays taken, by /dev/null, so that the sending thread's next send fails rather
    // than reach another file; the socket's last reference goes, with a reset.
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing < 0) {
        return false;
    }
    // dup2 closes the socket and puts /dev/null under its number in one step. fd_ keeps its value,
    // so Stop still closes it.
    const bool replaced = dup2(nothing, fd_) == fd_;
    close(nothing);
    return replaced;
}

void MediaStream::Control(const MansRtspRequest& request) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A scale of 0 or below is ignored: it would bring the rate in SendVideo to 0, which means
        // sending without pacing.
        if (request.hasScale && request.scale > 0) {
            scale_ = request.scale;
        }
        // TEARDOWN only holds the stream; its thread lives on until Stop. Any other method resumes
        // sending, even a request that just changes the scale.
        if (request.method == "PAUSE" || request.method == "TEARDOWN") {
            paused_ = true;
        } else {
            paused_ = false;
        }
        if (request.hasPosition && media_ != nullptr && !media_->Frames().empty()) {
            const auto& frames = media_->Frames();
            // Seconds to ticks: 2.5 s becomes 225000.
            int64_t target = static_cast<int64_t>(request.position * kClockRate);
            // A playback of rounds: the round the position falls in, then the frame in it.
            seekOffset_ = 0;
            if (setup_.seconds > 0 && media_->Duration() > 0) {
                // The last tick inside the span is the furthest target. With media of 900000 ticks
                // and a position of 25 s in a longer span, 2250000 splits into an offset of
                // 1800000 (two rounds) and 450000 within the round.
                target = std::min(target, setup_.seconds * static_cast<int64_t>(kClockRate) - 1);
                seekOffset_ = target / media_->Duration() * media_->Duration();
                target -= seekOffset_;
            }
            std::size_t index = 0;
            // Finds the first frame at or after the target, or the last frame if there is none.
            // With frames at 0, 3600 and 7200, a target of 5000 gives index 2.
            while (index + 1 < frames.size() && frames[index].pts - frames.front().pts < target) {
                ++index;
            }
            seekFrame_ = static_cast<long>(index);
        }
        // Without a new base, time spent paused or at another scale would count as lateness and
        // the frames would go out in a burst.
        rebase_ = true;
        info_.paused = paused_;
        info_.scale = scale_;
    }
    wake_.notify_all();
    Progressed();
}

// Call it without mutex_ held: a handler that reads Info would otherwise lock the same mutex
// twice.
void MediaStream::Progressed() const {
    if (onProgress_) {
        onProgress_();
    }
}

// ReadVoice passes a null `from`, as its connection already identifies the sender; a datagram
// comes with its address.
void MediaStream::OnVoicePacket(const RtpView& packet, const sockaddr_in* from) {
    if (!setup_.talkback || packet.version != 2) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (from != nullptr && (!attached_ || from->sin_addr.s_addr != peer_.sin_addr.s_addr ||
                                from->sin_port != peer_.sin_port)) {
            return;
        }
        // Packets are counted even when the buffer is full and their payload is dropped.
        ++info_.voicePackets;
        info_.voicePayloadType = packet.payloadType;
        // Cannot go below zero, since no insert exceeds the room left. With 100 bytes of room, a
        // payload of 160 keeps its first 100.
        const std::size_t room = StreamInfo::kMaxVoiceBytes - info_.voiceData.size();
        const std::size_t kept = std::min(room, packet.payload.size());
        info_.voiceData.insert(info_.voiceData.end(), packet.payload.begin(),
                               packet.payload.begin() + static_cast<std::ptrdiff_t>(kept));
    }
    Progressed();
}

void MediaStream::ReadVoice(int fd, std::string early) {
    std::vector<uint8_t> packet;
    for (;;) {
        uint8_t length[2];
        if (!ReceiveVoiceBytes(fd, early, length, sizeof(length))) {
            return;
        }
        // Big-endian length: bytes 0x01 0x40 announce 320 bytes.
        packet.resize(static_cast<std::size_t>(length[0] << 8 | length[1]));
        if (!ReceiveVoiceBytes(fd, early, packet.data(), packet.size())) {
            return;
        }
        RtpView view;
        // Bytes that do not parse as RTP are skipped; the length prefix still leads to the next
        // packet.
        if (ParseRtp(packet.data(), packet.size(), &view)) {
            OnVoicePacket(view, nullptr);
        }
    }
}

StreamInfo MediaStream::Info() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return info_;
}

// Counts from the first frame, so a file whose PTS start above zero still begins at 0. Needs a
// non-empty file and a valid index.
int64_t MediaStream::RelativePts(std::size_t index) const {
    const auto& frames = media_->Frames();
    return frames[index].pts - frames.front().pts;
}

bool MediaStream::WaitForReceiver() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition also covers a receiver attached before this wait began. When both flags are
    // set, the stop wins.
    wake_.wait(lock, [this] { return attached_ || stop_; });
    return !stop_;
}

// False means the connection is of no more use and the caller stops sending; over UDP the result
// is true whatever sendto returns.
bool MediaStream::SendPacket(const std::vector<uint8_t>& packet) {
    if (!setup_.tcp) {
        sockaddr_in peer;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            peer = peer_;
        }
        // A datagram the receiver misses is lost, as on any UDP media path.
        sendto(udpSocket_, packet.data(), packet.size(), MSG_NOSIGNAL,
               reinterpret_cast<const sockaddr*>(&peer), sizeof(peer));
        return true;
    }
    if (packet.size() > 0xFFFF) {
        return false;  // beyond the 2-byte length
    }
    // Length and packet share one buffer: a packet of 1400 bytes starts with 0x05 0x78.
    std::vector<uint8_t> framed(2 + packet.size());
    framed[0] = static_cast<uint8_t>(packet.size() >> 8);
    framed[1] = static_cast<uint8_t>(packet.size());
    std::copy(packet.begin(), packet.end(), framed.begin() + 2);
    std::size_t sent = 0;
    while (sent < framed.size()) {
        // Sent without holding mutex_, because Stop needs that lock to shut down a socket on which
        // this call is blocked. MSG_NOSIGNAL turns a broken connection into an error instead of a
        // SIGPIPE.
        const ssize_t n = send(fd_, framed.data() + sent, framed.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void MediaStream::Run() {
    if (!WaitForReceiver()) {
        return;
    }
    if (setup_.talkback) {
        SendVoice();
    } else {
        SendVideo();
    }
}

void MediaStream::SendVoice() {
    if (setup_.tcp) {
        int fd = -1;
        std::string early;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            fd = fd_;
            early.swap(early_);
        }
        // Over UDP there is no reader; voice then comes in through OnVoicePacket.
        voiceReader_ = std::thread(&MediaStream::ReadVoice, this, fd, std::move(early));
    }
    std::string error;
    const std::unique_ptr<ToneCoder> coder = ToneCoder::Create(&error);
    if (coder == nullptr) {
        return;  // the call stays up and still takes the client's voice
    }
    RtpPacketizer packetizer(setup_.ssrc);
    // Voice keeps its own clock: "as fast as the receiver takes it" would flood a talker.
    const double rate = setup_.pace > 0 ? setup_.pace : 1.0;
    const auto period =
        std::chrono::microseconds(static_cast<int64_t>(ToneCoder::kFrameMs * 1000 / rate));
    // The coder's 8 kHz clock: half the samples of a 16 kHz block.
    constexpr uint32_t kTimestampStep = ToneCoder::kSamplesPerFrame / 2;
    uint32_t timestamp = 0;
    Clock::time_point due = Clock::now();
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // True means stop, a time-out means the next frame is due. Pause and scale have no
            // effect on voice.
            if (wake_.wait_until(lock, due, [this] { return stop_; })) {
                return;
            }
        }
        // Counted from the last due time, not from now, so small delays do not add up.
        due += period;
        const std::vector<uint8_t> frame = coder->NextFrame();
        if (frame.empty()) {
            return;
        }
        for (const auto& packet : packetizer.Packetize(frame.data(), frame.size(), timestamp)) {
            if (!SendPacket(packet)) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    info_.connected = false;
                }
                Progressed();
                return;
            }
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++info_.framesSent;
            ++info_.packetsSent;
            info_.lastTimestamp = timestamp;
        }
        timestamp += kTimestampStep;
        Progressed();
    }
}

// Sets the flag before calling onEnded_, so a handler that reads Info already sees the stream as
// ended.
void MediaStream::EndRecording() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        info_.ended = true;
    }
    Progressed();
    if (onEnded_) {
        onEnded_(id_);
    }
}

void MediaStream::SendVideo() {
    const bool live = setup_.kind == "Play";
    if (media_ == nullptr || media_->Frames().empty()) {
        // A recording with nothing in it has been sent whole at once.
        if (!live) {
            EndRecording();
        }
        return;
    }
    const auto& frames = media_->Frames();
    RtpPacketizer packetizer(setup_.ssrc);
    // Recordings come with the extension word, which the playback channel requires.
    packetizer.CarryLengthExtension(!live);
    std::size_t index = 0;
    // A continued download starts inside the frame that holds its first byte. A position past
    // the recording's end names no byte of it: the recording is sent whole, as to a client
    // whose position this platform cannot place.
    int64_t recordingBytes = 0;
    for (const auto& frame : frames) recordingBytes += static_cast<int64_t>(frame.data.size());
    const int64_t startByte = setup_.startByte <= recordingBytes ? setup_.startByte : 0;
    std::size_t skip = 0;
    // With frames of 1000, 800 and 1200 bytes, a start byte of 1500 leaves 500 after the first
    // frame, so sending begins in frame 1 at byte 500.
    for (int64_t left = startByte; left > 0; ++index) {
        if (index == frames.size()) break;
        const int64_t size = static_cast<int64_t>(frames[index].data.size());
        if (left < size) {
            skip = static_cast<std::size_t>(left);
            break;
        }
        left -= size;
    }
    if (index == frames.size()) {
        // The partial file already holds the whole recording.
        EndRecording();
        return;
    }
    // Ticks of all rounds already played, added to each frame's PTS so that time keeps rising when
    // the media starts over.
    int64_t loopOffset = 0;
    Clock::time_point baseTime = Clock::now();
    // Paced from the first frame sent, a continued download too.
    int64_t basePts = RelativePts(index);
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !paused_; });
            if (stop_) {
                return;
            }
            // Taken up here, before the frame is chosen, so a seek made during a pause or a wait
            // replaces the frame that was next.
            if (seekFrame_ >= 0) {
                index = static_cast<std::size_t>(seekFrame_);
                loopOffset = seekOffset_;
                seekFrame_ = -1;
            }
            const int64_t pts = RelativePts(index) + loopOffset;
            if (rebase_) {
                rebase_ = false;
                baseTime = Clock::now();
                basePts = pts;
            }
            const double rate = setup_.pace * scale_;
            // A rate of 0 skips the wait. At pace 1 and scale 2, a frame 90000 ticks after the
            // base is due after 0.5 s.
            if (rate > 0) {
                const auto due = baseTime + std::chrono::microseconds(static_cast<int64_t>(
                                                (pts - basePts) / kClockRate / rate * 1e6));
                // A control or a stop wakes the wait; the next pass then recomputes the due time.
                if (wake_.wait_until(lock, due, [this] { return stop_ || rebase_ || paused_; })) {
                    continue;
                }
            }
        }
        const uint32_t timestamp = static_cast<uint32_t>(RelativePts(index) + loopOffset);
        std::size_t packets = 0;
        // Sent again, the stream's own clock and stamps go on from where the last round ended.
        std::vector<uint8_t> shifted;
        if (loopOffset != 0) {
            shifted = frames[index].data;
            PsMuxer::ShiftTimestamps(shifted.data(), shifted.size(), loopOffset);
        }
        const std::vector<uint8_t>& data = loopOffset != 0 ? shifted : frames[index].data;
        // Only the first frame sent is cut; skip is 0 from then on.
        const std::size_t from = std::exchange(skip, 0);
        for (const auto& packet :
             packetizer.Packetize(data.data() + from, data.size() - from, timestamp)) {
            // The receiver is gone. The recording was not sent whole, so EndRecording is not
            // called.
            if (!SendPacket(packet)) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    info_.connected = false;
                }
                Progressed();
                return;
            }
            ++packets;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++info_.framesSent;
            info_.packetsSent += packets;
            info_.lastTimestamp = timestamp;
        }
        Progressed();
        // Adds the average frame length to see whether this frame fills the span. With 3600 ticks
        // a frame and a span of 25 s, the frame at 2246400 reaches 2250000 and is the last.
        const bool spanned = setup_.seconds > 0 &&
                             RelativePts(index) + loopOffset +
                                     media_->Duration() / static_cast<int64_t>(frames.size()) >=
                                 setup_.seconds * static_cast<int64_t>(kClockRate);
        if (!spanned && ++index < frames.size()) {
            continue;
        }
        if (!live && (setup_.seconds <= 0 || spanned)) {
            EndRecording();
            return;
        }
        // Next round. The base time stays, as the larger offset moves the due times on by itself.
        index = 0;
        loopOffset += media_->Duration();
    }
}

}  // namespace kvtest
