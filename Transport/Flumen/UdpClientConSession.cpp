#include "Transport/Flumen/UdpClientConSession.h"

#include <new>

#include "Platform/Rtp/RtpPacket.h"
#include "Platform/Win/DebugOutput.h"
#include "Platform/Win/ThreadName.h"
#include "Transport/Flumen/AvTransLog.h"
#include "Transport/Flumen/IAvNotifer.h"
#include "Transport/Flumen/RtpFrameAssembler.h"
#include "Transport/Flumen/RtpStart.h"

using KvDOMAIN::InetAddress;

namespace {

// Whether the packet the parser will find in the datagram has its marker bit; true also for
// one that will not parse, which costs a wake-up at worst.
bool MayEndFrame(const uint8_t* bytes, size_t len) {
    const size_t pos = FindRtpStart(bytes, len);
    return pos + 1 < len && (bytes[pos + 1] & 0x80) != 0;
}

}  // namespace

UdpClientConSession::UdpClientConSession(IAvNotifer* notifier, long handle, bool frameMode,
                                         void* user, const InetAddress& destination,
                                         std::shared_ptr<std::atomic<long>> dropped)
    : notifier_(notifier),
      handle_(handle),
      frameMode_(frameMode),
      user_(user),
      destination_(destination) {
    if (frameMode_) {
        frames_ = std::make_unique<RtpFrameAssembler>(
            [this](const uint8_t* frame, size_t size, const RtpPacket& marked) {
                DeliverFrame(frame, size, marked);
            },
            std::move(dropped));
    }
}

std::shared_ptr<UdpClientConSession> UdpClientConSession::Create(
    IAvNotifer* notifier, long handle, bool frameMode, void* user, const InetAddress& destination,
    std::shared_ptr<std::atomic<long>> dropped) {
    std::shared_ptr<UdpClientConSession> session(new UdpClientConSession(
        notifier, handle, frameMode, user, destination, std::move(dropped)));
    session->thread_ =
        std::thread(&UdpClientConSession::Run, std::weak_ptr<UdpClientConSession>(session),
                    session->alive_, session.get());
    return session;
}

void UdpClientConSession::Close() {
    queue_.Close();
    std::lock_guard<std::mutex> guard(closeLock_);
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

UdpClientConSession::~UdpClientConSession() {
    *alive_ = false;
    Close();
    // Released on its own thread: Run returns without touching the object again.
    if (thread_.joinable()) thread_.detach();
}

void UdpClientConSession::PushData(const char* data, int len) {
    const bool urgent = !frameMode_ || (data != nullptr && len > 0 &&
                                        MayEndFrame(reinterpret_cast<const uint8_t*>(data),
                                                    static_cast<size_t>(len)));
    QueuePush result;
    try {
        result = queue_.Push(data, len, kQueueLimit, urgent ? 1 : kWakeBacklog);
    } catch (const std::bad_alloc&) {
        OutputDebugStringA("\nPush data err,new failed.\n");
        return;
    }
    if (result == QueuePush::kFull) {
        AvTransLog(2, "[UDP]接收缓冲区已达最大上限,开始丢包.");
    } else if (result == QueuePush::kClosed) {
        OutputDebugStringA("\n[UdpClientConSession] PushData err: queue have closed.\n");
    }
}

void UdpClientConSession::Run(std::weak_ptr<UdpClientConSession> weak,
                              std::shared_ptr<std::atomic<bool>> alive, UdpClientConSession* self) {
    NameThisThread("fl-conn");
    DatagramQueue::Batch batch;
    // Between batches the object is alive: a destructor on another thread waits for us.
    while (self->queue_.TakeAll(batch)) {
        std::shared_ptr<UdpClientConSession> holder = weak.lock();
        if (holder) {
            const uint8_t* next = reinterpret_cast<const uint8_t*>(batch.bytes.data());
            for (const int len : batch.lengths) {
                self->Parse(next, static_cast<size_t>(len));
                next += len;
            }
        }
        holder.reset();
        if (!*alive) return;
    }
    OutputDebugStringA("\n[UdpClientConSession] Thread Break.\n");
}

// A datagram holds one packet, after any bytes before its start; it is read where it lies.
// A datagram refused here leaves a gap in the sequence, which drops its frame.
void UdpClientConSession::Parse(const uint8_t* bytes, size_t len) {
    size_t pos = 0;
    while (pos < len && !IsRtpStart(bytes[pos])) {
        OutputDebugStringA("视频数据异常\n");
        ++pos;
    }
    if (pos >= len) return;
    const size_t size = len - pos;
    if (size < kHeaderSize) return;
    if (size > kMaxPacketSize) {
        OutputDebugStringA("RTP包超出传输包最大值\n");
        return;
    }
    RtpPacket packet;
    const bool parsed = packet.Parse(bytes + pos, size) == RtpParseResult::kOk;
    if (!frameMode_) {
        DeliverPacket(packet, parsed);
        return;
    }
    if (!parsed) return;
    // Another stream's packets never join a frame of this one.
    if (static_cast<int>(packet.GetSsrc()) != expectedSsrc_) {
        if (packet.HasMarker()) OutputDebugStringA("[UDP]RTP包SSRC不符.\n");
        return;
    }
    frames_->Push(packet, bytes + pos, size);
}

// A packet that did not parse counts as one of SSRC 0 without marker or payload.
void UdpClientConSession::DeliverPacket(const RtpPacket& packet, bool parsed) {
    const int ssrc = parsed ? static_cast<int>(packet.GetSsrc()) : 0;
    if (ssrc != expectedSsrc_) {
        OutputDebugStringA("[UDP]RTP包SSRC不符.\n");
        return;
    }
    const bool marker = parsed && packet.HasMarker();
    const int payloadType = parsed ? packet.GetPayloadType() : 0;
    static const uint8_t kNoPayload = 0;
    const uint8_t* payload = parsed ? packet.GetPayload() : &kNoPayload;
    InetAddress from;
    std::lock_guard<std::mutex> guard(deliveryLock_);
    notifier_->onRecvAvPacket(handle_, payloadType, ssrc, static_cast<char>(payloadType),
                              reinterpret_cast<const char*>(payload),
                              static_cast<int>(packet.GetPayloadLength()),
                              packet.GetSequenceNumber(), packet.GetTimestamp(), marker, from,
                              user_);
}

// The payload type, SSRC and extension word reported are those of the marked packet.
void UdpClientConSession::DeliverFrame(const uint8_t* frame, size_t size, const RtpPacket& marked) {
    const int payloadType = marked.GetPayloadType();
    InetAddress from;
    std::lock_guard<std::mutex> guard(deliveryLock_);
    notifier_->OnRecvRtpPacket(handle_, payloadType, static_cast<int>(marked.GetSsrc()),
                               static_cast<char>(payloadType),
                               static_cast<int>(marked.GetFirstExtensionWord()),
                               reinterpret_cast<const char*>(frame), static_cast<int>(size), from,
                               user_);
}
