/*
 * Keeps the peer's address for a session that opens nothing itself. AddDestination only stores it;
 * once CAvTcpServer has bound a connection, SendRtpData writes to it and OnReceiveData feeds its
 * bytes to assembler_.
 */
#include "Transport/Flumen/CAvTcpServerSession.h"

#include "Transport/Flumen/CAvTcpServer.h"
#include "Transport/Flumen/TcpPacketDelivery.h"

using KvDOMAIN::InetAddress;

CAvTcpServerSession::CAvTcpServerSession(int ssrc, void* user, CAvTcpServer* transport,
                                         IAvNotifer* notifier)
    : CAvTransSession(ssrc, user, notifier),
      transport_(transport),
      assembler_(MakeTcpPacketDelivery(this, notifier)) {}

int CAvTcpServerSession::Join(int) { return 0; }

int CAvTcpServerSession::Leave(int) { return 0; }

int CAvTcpServerSession::AddDestination(const InetAddress& address, bool) {
    SetDestination(address);
    return 0;
}

int CAvTcpServerSession::DelDestination(const InetAddress&) {
    InetAddress none;
    none.Port = 0;
    // Port 0 stands for no peer; a connection already bound is neither closed nor unbound here.
    SetDestination(none);
    return 0;
}

long CAvTcpServerSession::SendRtpData(const char* data, int len, int payloadType, int extension) {
    return transport_->SendRtp(GetConnection(), data, len, ssrc_, payloadType, extension);
}

void CAvTcpServerSession::OnReceiveData(const char* data, int len) { assembler_.Push(data, len); }
