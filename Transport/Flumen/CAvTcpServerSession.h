#pragma once
// Type 1: waits for a peer at the base port, is bound to its connection by the peer's
// address or hello, and sends (and receives) media on it.
#include "Transport/Flumen/CAvTransSession.h"
#include "Transport/Flumen/RtpStreamAssembler.h"

class CAvTcpServer;

class CAvTcpServerSession : public CAvTransSession {
public:
    CAvTcpServerSession(int ssrc, void* user, CAvTcpServer* transport, IAvNotifer* notifier);

    int GetSessionType() const override { return 1; }
    int Join(int ssrc) override;
    int Leave(int ssrc) override;
    int AddDestination(const KvDOMAIN::InetAddress& address, bool flag) override;
    int DelDestination(const KvDOMAIN::InetAddress& address) override;
    long SendRtpData(const char* data, int len, int payloadType, int extension) override;
    void OnReceiveData(const char* data, int len) override;

private:
    CAvTcpServer* const transport_;
    RtpStreamAssembler assembler_;
};
