/*
 * Runs a connection that the session opens itself. Start gets the connection id from the TCP
 * library, Join stores the SSRC to ask for, and AddDestination connects and sends that SSRC in the
 * hello, so they have to be called in this order. Media then arrives through OnReceiveData and is
 * pushed into assembler_.
 */
#include "Transport/Flumen/CAvTcpClientSession.h"

#include "Platform/Tarn/TcpServer.h"
#include "Transport/Flumen/CAvTcpServer.h"
#include "Transport/Flumen/RtpHello.h"
#include "Transport/Flumen/TcpPacketDelivery.h"

using KvDOMAIN::InetAddress;

CAvTcpClientSession::CAvTcpClientSession(int ssrc, void* user, CAvTcpServer* transport,
                                         IAvNotifer* notifier)
    : CAvTransSession(ssrc, user, notifier),
      transport_(transport),
      assembler_(MakeTcpPacketDelivery(this, notifier)) {}

int CAvTcpClientSession::GetLocalBasePort() {
    return transport_->GetTarn()->GetLocalAddr(GetConnection()).Port;
}

int CAvTcpClientSession::Start() {
    // AddDestination and the sends pass this id to the library; before Start it is the base's
    // initial 0.
    SetConnection(transport_->GetTarn()->CreateTcpSession());
    return 0;
}

int CAvTcpClientSession::Stop() {
    transport_->GetTarn()->DeleteTcpSession(GetConnection());
    return 0;
}

int CAvTcpClientSession::Join(int ssrc) {
    helloSsrc_ = ssrc;
    return 0;
}

int CAvTcpClientSession::Leave(int) {
    helloSsrc_ = 0;
    return 0;
}

int CAvTcpClientSession::AddDestination(const InetAddress& address, bool flag) {
    // Already connected: no second hello goes out until DelDestination has cleared connected_.
    if (connected_) return 0;
    TcpServer* tarn = transport_->GetTarn();
    if (tarn->StartTcpSession(GetConnection(), address, flag) != 0) return -1;
    if (!flag) {
        const std::string hello = MakeHelloText(helloSsrc_);
        tarn->SendData(GetConnection(), hello.data(), static_cast<int>(hello.size()));
        connected_ = true;
    }
    return 0;
}

int CAvTcpClientSession::DelDestination(const InetAddress&) {
    // The exchange lets one of two simultaneous calls stop the connection; the other finds false
    // and does nothing.
    if (connected_.exchange(false)) transport_->GetTarn()->StopTcpSession(GetConnection());
    return 0;
}

long CAvTcpClientSession::SendRtpData(const char* data, int len, int payloadType, int extension) {
    return SendRtpDataAs(ssrc_, data, len, payloadType, extension);
}

long CAvTcpClientSession::SendRtpDataAs(int ssrc, const char* data, int len, int payloadType,
                                        int extension) {
    return transport_->SendRtp(GetConnection(), data, len, ssrc, payloadType, extension);
}

void CAvTcpClientSession::OnReceiveData(const char* data, int len) { assembler_.Push(data, len); }
