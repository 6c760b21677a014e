#pragma once
// The receiver of one destination of a UDP client session: a bounded queue of datagrams, a
// thread that drains it, and the parser that reports packets, or whole frames up to the
// marked packet. Each datagram is read in place from the taken batch; only payloads are
// copied, into the frame (and packets that came out of order, until their turn).
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "Common/Domain/InetAddress.h"
#include "Transport/Flumen/DatagramQueue.h"

class IAvNotifer;
class RtpFrameAssembler;
class RtpPacket;

class UdpClientConSession {
public:
    // Starts the thread. The thread holds the object while it works through a batch, so a
    // release from inside a notification destroys it only after that batch.
    static std::shared_ptr<UdpClientConSession> Create(IAvNotifer* notifier, long handle,
                                                       bool frameMode, void* user,
                                                       const KvDOMAIN::InetAddress& destination,
                                                       std::shared_ptr<std::atomic<long>> dropped = nullptr);

    static constexpr size_t kQueueLimit = 15360;
    // In frame mode the thread is woken only for a datagram that may end a frame (marked),
    // or once this many wait: before the marked packet it would have nothing to report, and
    // a frame's burst is then taken at once instead of racing the rest of it in.
    static constexpr size_t kWakeBacklog = 256;
    // The largest packet a datagram may carry (header included).
    static constexpr size_t kMaxPacketSize = 1600;
    static constexpr size_t kHeaderSize = 12;

    // As Close.
    ~UdpClientConSession();
    UdpClientConSession(const UdpClientConSession&) = delete;
    UdpClientConSession& operator=(const UdpClientConSession&) = delete;

    // Closes the queue and waits until the thread has delivered what it holds, unless called
    // from a notification on that thread. Owners call it before they let go, so that no
    // notification follows.
    void Close();
    void PushData(const char* data, int len);
    int GetExpectedSsrc() const { return expectedSsrc_; }
    void SetExpectedSsrc(int ssrc) { expectedSsrc_ = ssrc; }
    const KvDOMAIN::InetAddress& GetDestination() const { return destination_; }

private:
    UdpClientConSession(IAvNotifer* notifier, long handle, bool frameMode, void* user,
                        const KvDOMAIN::InetAddress& destination,
                        std::shared_ptr<std::atomic<long>> dropped);
    static void Run(std::weak_ptr<UdpClientConSession> weak,
                    std::shared_ptr<std::atomic<bool>> alive, UdpClientConSession* self);
    void Parse(const uint8_t* bytes, size_t len);
    void DeliverPacket(const RtpPacket& packet, bool parsed);
    void DeliverFrame(const uint8_t* frame, size_t size, const RtpPacket& marked);

    IAvNotifer* const notifier_;
    const long handle_;
    const bool frameMode_;
    void* const user_;
    const KvDOMAIN::InetAddress destination_;
    std::atomic<int> expectedSsrc_{0};
    // Outlives the object: tells its thread, after the object went on that very thread,
    // to touch nothing more.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    DatagramQueue queue_;
    std::mutex deliveryLock_;  // held around every notifier call
    std::mutex closeLock_;     // one joiner at a time

    // Frame mode only; the object's thread only.
    std::unique_ptr<RtpFrameAssembler> frames_;

    std::thread thread_;
};
