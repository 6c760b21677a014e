/*
 * Sends one stream over UDP through a single session of the UDP library, whose id it holds. Start
 * obtains the id, AddDestination starts it towards an address, and SendRtpData then sends under
 * it. Stop and DelDestination release it by the same path, after which Start must run again before
 * a new destination. SendRtpTo and SendRtcpAppTo go by address and do not use the id.
 */
#include "Transport/Flumen/CAvUdpServerSession.h"

#include "Platform/Win/DebugOutput.h"
#include "Transport/Birra/UdpServer.h"
#include "Transport/Flumen/CAvUdpServer.h"

using KvDOMAIN::InetAddress;

CAvUdpServerSession::CAvUdpServerSession(int ssrc, void* user, CAvUdpServer* transport,
                                         IAvNotifer* notifier)
    : CAvTransSession(ssrc, user, notifier), transport_(transport) {}

int CAvUdpServerSession::GetLocalBasePort() {
    int port = -1;
    return transport_->GetBirra()->GetLocalSendPort(birraSession_, port) == 0 ? port : -1;
}

int CAvUdpServerSession::Start() {
    const long id = transport_->GetBirra()->CreateUdpSession();
    // A negative result is stored too, and CloseBirraSession then finds nothing to close.
    birraSession_ = id;
    return id < 0 ? static_cast<int>(id) : 0;
}

int CAvUdpServerSession::CloseBirraSession() {
    const long id = birraSession_;
    // Makes a repeated Stop, or one after DelDestination, succeed without touching the library.
    if (id < 0) return 0;
    UdpServer* birra = transport_->GetBirra();
    const long result = birra->StopUdpSession(id);
    // The id is kept when the stop fails, so the close can be tried again.
    if (result < 0) return static_cast<int>(result);
    birra->DeleteUdpSession(id);
    birraSession_ = -1;
    return 0;
}

int CAvUdpServerSession::Stop() { return CloseBirraSession(); }

int CAvUdpServerSession::Join(int ssrc) {
    // Only noted here: outgoing frames carry ssrc_, whatever was joined.
    helloSsrc_ = ssrc;
    return 0;
}

int CAvUdpServerSession::Leave(int) {
    helloSsrc_ = 0;
    return 0;
}

int CAvUdpServerSession::AddDestination(const InetAddress& address, bool) {
    UdpServer* birra = transport_->GetBirra();
    const long id = birraSession_;
    const long result = birra->StartUdpSession(id, address);
    if (result < 0) {
        // A failed start gives up the library's session as well, so a retry needs Start first.
        birra->DeleteUdpSession(id);
        birraSession_ = -1;
        return static_cast<int>(result);
    }
    SetDestination(address);
    return 0;
}

int CAvUdpServerSession::DelDestination(const InetAddress&) {
    const int result = CloseBirraSession();
    if (result < 0) OutputDebugStringA("CAvUdpServerSession::DeleteDestination b\n");
    return result;
}

long CAvUdpServerSession::SendRtpData(const char* data, int len, int payloadType, int) {
    return transport_->SendRtp(birraSession_, data, len, ssrc_, payloadType, false);
}

long CAvUdpServerSession::SendRtpTo(const char* data, int len, const InetAddress& to) {
    return transport_->SendRtpTo(to, data, len, ssrc_);
}

long CAvUdpServerSession::SendRtcpAppTo(int subtype, const char* name, const char* data, int len,
                                        const InetAddress& to) {
    return transport_->SendRtcpAppTo(to, subtype, name, data, len, ssrc_);
}
