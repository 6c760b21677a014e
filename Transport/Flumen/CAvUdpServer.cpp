/*
 * Sorts the datagrams the UDP library hands over and builds the packets that leave through it. A
 * hello goes to the notifier. Media goes to a session, sought first by the route the receive batch
 * remembers, then by the sender's address, and last by SSRC, where the sender's IP must match too.
 * What fits nowhere is counted and dropped.
 */
#include "Transport/Flumen/CAvUdpServer.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "Platform/Rtp/RtpPacket.h"
#include "Platform/Win/DebugOutput.h"
#include "Transport/Birra/UdpServer.h"
#include "Transport/Flumen/CAvSessionManager.h"
#include "Transport/Flumen/CAvTransSession.h"
#include "Transport/Flumen/IAvNotifer.h"
#include "Transport/Flumen/RtpHello.h"
#include "Transport/Flumen/RtpStart.h"
#include "Transport/Flumen/UdpReceiveBatch.h"

using KvDOMAIN::InetAddress;

namespace {

constexpr uint8_t kRtcpApp = 204;

}  // namespace

// birra_ is declared last in the class, so the other members already exist when the library's
// server is given `this`.
CAvUdpServer::CAvUdpServer(IAvNotifer* notifier, CAvSessionManager* manager)
    : notifier_(notifier), manager_(manager), birra_(new UdpServer(this)) {}

// The library's server goes first, while the members that its callbacks use are still alive.
CAvUdpServer::~CAvUdpServer() { birra_.reset(); }

long CAvUdpServer::StartListen(const InetAddress& local) { return birra_->Start(local); }

long CAvUdpServer::StopListen() { return birra_->Stop(); }

// Gives -1 when the library fills in no port.
int CAvUdpServer::GetListenPort() const {
    int port = -1;
    birra_->GetLocalPort(port);
    return port;
}

long CAvUdpServer::SendRtp(long birraSession, const char* data, int len, int ssrc, int payloadType,
                           bool viaServerSocket) {
    return packetizer_.SendFrame(
        data, len, ssrc, payloadType, 0,
        [this, birraSession, viaServerSocket](const char* packet, int size) -> long {
            return birra_->SendData(birraSession, packet, size, viaServerSocket);
        });
}

long CAvUdpServer::SendRtpTo(const InetAddress& to, const char* data, int len, int ssrc) {
    // This call stands for a single packet, so data beyond one chunk is refused before any packet
    // is made.
    if (len > RtpPacketizer::kUdpChunk) return kErrBadArgument;
    return packetizer_.SendFrame(data, len, ssrc, -1, 0,
                                 [this, &to](const char* packet, int size) -> long {
                                     return birra_->SendTo(to, packet, size);
                                 });
}

long CAvUdpServer::SendRtcpAppTo(const InetAddress& to, int subtype, const char* name,
                                 const char* data, int len, int ssrc) {
    if (name == nullptr || data == nullptr || len <= 0) return kErrBadArgument;
    // Header, SSRC and name, then the data padded to whole 32-bit words.
    const int padding = (4 - len % 4) % 4;
    // With 5 bytes of data the padding is 3 and the total 20. The limit below leaves room for at
    // most 1448 bytes of data.
    const int total = 12 + len + padding;
    if (total > kMaxDatagram) return kErrBadArgument;
    std::vector<char> packet(static_cast<size_t>(total), '\0');
    // Version 2 in the top two bits, then the padding flag; the subtype keeps only its low five
    // bits, so 33 goes out as 1.
    packet[0] = static_cast<char>(0x80 | (padding ? 0x20 : 0) | (subtype & 0x1f));
    packet[1] = static_cast<char>(kRtcpApp);
    // RTCP gives its length in 32-bit words less one: 20 bytes are sent as 4.
    const int words = total / 4 - 1;
    packet[2] = static_cast<char>(words >> 8);
    packet[3] = static_cast<char>(words);
    const uint32_t s = static_cast<uint32_t>(ssrc);
    for (int i = 0; i < 4; ++i)
        packet[4 + static_cast<size_t>(i)] = static_cast<char>(s >> (24 - 8 * i));
    // A name shorter than four characters leaves zero bytes from the buffer's initial fill, and a
    // longer one is cut.
    std::memcpy(&packet[8], name, strnlen(name, 4));
    std::memcpy(&packet[12], data, static_cast<size_t>(len));
    // The last byte tells the receiver how many padding bytes to strip, itself included; it goes
    // with the flag set in the first byte.
    if (padding) packet[static_cast<size_t>(total - 1)] = static_cast<char>(padding);
    return birra_->SendTo(to, packet.data(), total);
}

int CAvUdpServer::ProbeSsrc(const char* data, int len) {
    if (data == nullptr || len <= 0) return -1;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(data);
    size_t left = static_cast<size_t>(len);
    while (left > 0 && !IsRtpStart(*p)) {
        OutputDebugStringA("[AvUdpServer]视频数据异常\n");
        ++p;
        --left;
    }
    // A bare fixed header with nothing after it also counts as no packet.
    if (left <= RtpPacket::kFixedHeaderSize) return -1;
    // The limit applies to the whole datagram, including bytes skipped above.
    if (static_cast<size_t>(len) > static_cast<size_t>(kMaxDatagram)) {
        OutputDebugStringA("[AvUdpServer]RTP包超出传输包最大值\n");
        return -1;
    }
    RtpPacket packet;
    if (packet.Parse(p, left) != RtpParseResult::kOk) return 0;
    return static_cast<int>(packet.GetSsrc());
}

void CAvUdpServer::OnReceiveData(long sessionId, const char* data, int len, InetAddress from) {
    if (data == nullptr || len <= 0) return;
    const HelloReading hello = ReadHello(data, len);
    // Hellos are taken out before any session lookup, so a complete one is never passed on as
    // media, whichever socket it came in on.
    if (hello.tagged && hello.closed && hello.value >= 0) {
        notifier_->OnAvUdpAck(manager_->SessionBySsrc(hello.value), hello.value, from, nullptr);
        return;
    }
    UdpReceiveBatch& batch = UdpReceiveBatch::Open();
    if (sessionId >= 0) {
        // A route stored by an earlier datagram of the same session id and address spares the
        // manager's lookup.
        if (CAvTransSession* routed = batch.RoutedSession(sessionId, from)) {
            routed->OnUdpData(sessionId, data, len);
            return;
        }
        if (std::shared_ptr<CAvTransSession> session = manager_->SessionByDestination(from)) {
            session->OnUdpData(sessionId, data, len);
            // Comes after the delivery because the move leaves `session` empty.
            batch.SetRoute(sessionId, from, std::move(session));
            return;
        }
    }
    const int ssrc = ProbeSsrc(data, len);
    long connection = -1;
    InetAddress destination;
    std::shared_ptr<CAvTransSession> session =
        ssrc >= 0 ? manager_->SessionByConnectionSsrc(ssrc, connection, destination) : nullptr;
    // Behind NAT the media server's port may differ from the one it named, never its
    // address: media from any other host is refused.
    if (session && strcasecmp(destination.IP, from.IP) == 0) {
        // Passes on the connection found by SSRC, not the session id the datagram arrived with.
        session->OnUdpData(connection, data, len);
        return;
    }
    ++rejected_;
}

void CAvUdpServer::OnReceiveBatchEnd() { UdpReceiveBatch::Close(); }
