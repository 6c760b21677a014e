/*
 * Ties one session to one TCP connection: calls go down through transport_ to the TCP library, and
 * the bytes that come back end up in assembler_. Join only records an SSRC, which AddDestination
 * then sends.
 */
#pragma once
// Type 0: opens its own connection, names the SSRC it wants with a hello, receives media.
#include <atomic>

#include "Transport/Flumen/CAvTransSession.h"
#include "Transport/Flumen/RtpStreamAssembler.h"

class CAvTcpServer;

class CAvTcpClientSession : public CAvTransSession {
public:
    CAvTcpClientSession(int ssrc, void* user, CAvTcpServer* transport, IAvNotifer* notifier);

    int GetLocalBasePort() override;
    int GetSessionType() const override { return 0; }
    int Start() override;
    int Stop() override;
    int Join(int ssrc) override;
    int Leave(int ssrc) override;
    int AddDestination(const KvDOMAIN::InetAddress& address, bool flag) override;
    int DelDestination(const KvDOMAIN::InetAddress& address) override;
    long SendRtpData(const char* data, int len, int payloadType, int extension) override;
    long SendRtpDataAs(int ssrc, const char* data, int len, int payloadType,
                       int extension) override;
    void OnReceiveData(const char* data, int len) override;

private:
    // Not owned; it must outlive the session, whose Stop still goes through it.
    CAvTcpServer* const transport_;
    // Turned on after the hello is sent, off by DelDestination.
    std::atomic<bool> connected_{false};
    RtpStreamAssembler assembler_;
};
