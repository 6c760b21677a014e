#pragma once
// RTP over UDP for a transmitter: the UDP library's server on the base port, the sending of
// datagrams, and the sorting of every received datagram into hellos and media.
#include <atomic>
#include <memory>

#include "Transport/Birra/IUdpNotifier.h"
#include "Transport/Flumen/RtpPacketizer.h"

class CAvSessionManager;
class IAvNotifer;
class UdpServer;

class CAvUdpServer : public IUdpNotifier {
public:
    static constexpr int kMaxDatagram = 1460;
    static constexpr long kErrBadArgument = -7993;

    CAvUdpServer(IAvNotifer* notifier, CAvSessionManager* manager);
    ~CAvUdpServer();
    CAvUdpServer(const CAvUdpServer&) = delete;
    CAvUdpServer& operator=(const CAvUdpServer&) = delete;

    long StartListen(const KvDOMAIN::InetAddress& local);
    long StopListen();
    int GetListenPort() const;
    UdpServer* GetBirra() const { return birra_.get(); }

    // From the session's own socket, or from the base-port socket towards the session's peer.
    long SendRtp(long birraSession, const char* data, int len, int ssrc, int payloadType,
                 bool viaServerSocket);
    // One packet from the base port to any address (the hole punch towards a media server).
    long SendRtpTo(const KvDOMAIN::InetAddress& to, const char* data, int len, int ssrc);
    // An RTCP APP packet (RFC 3550 6.7) from the base port; -7993 when it cannot be built.
    long SendRtcpAppTo(const KvDOMAIN::InetAddress& to, int subtype, const char* name,
                       const char* data, int len, int ssrc);
    // The SSRC of a datagram, skipping bytes until a packet start; -1 none, 0 unparsable.
    static int ProbeSsrc(const char* data, int len);
    // Datagrams dropped because they came from no destination of any session.
    long GetRejectedCount() const { return rejected_; }
    // Frames dropped as damaged by the connections of every session (shared with them).
    const std::shared_ptr<std::atomic<long>>& GetDroppedFrames() const { return droppedFrames_; }

    void OnReceiveData(long sessionId, const char* data, int len,
                       KvDOMAIN::InetAddress from) override;
    // Wakes the connections the batch queued datagrams for.
    void OnReceiveBatchEnd() override;

private:
    IAvNotifer* const notifier_;
    CAvSessionManager* const manager_;
    RtpPacketizer packetizer_{RtpPacketizer::Framing::kUdp};
    std::atomic<long> rejected_{0};
    const std::shared_ptr<std::atomic<long>> droppedFrames_ =
        std::make_shared<std::atomic<long>>(0);
    std::unique_ptr<UdpServer> birra_;
};
