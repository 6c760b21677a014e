#pragma once
// Type 3: the sending side over UDP, one session of the UDP library towards one destination.
#include <atomic>

#include "Transport/Flumen/CAvTransSession.h"

class CAvUdpServer;

class CAvUdpServerSession : public CAvTransSession {
public:
    CAvUdpServerSession(int ssrc, void* user, CAvUdpServer* transport, IAvNotifer* notifier);

    int GetLocalBasePort() override;
    int GetSessionType() const override { return 3; }
    int Start() override;
    int Stop() override;
    int Join(int ssrc) override;
    int Leave(int ssrc) override;
    int AddDestination(const KvDOMAIN::InetAddress& address, bool flag) override;
    int DelDestination(const KvDOMAIN::InetAddress& address) override;
    long SendRtpData(const char* data, int len, int payloadType, int extension) override;
    long SendRtpTo(const char* data, int len, const KvDOMAIN::InetAddress& to) override;
    long SendRtcpAppTo(int subtype, const char* name, const char* data, int len,
                       const KvDOMAIN::InetAddress& to) override;

private:
    // Stops and deletes the UDP library's session; its result when the stop failed.
    int CloseBirraSession();

    CAvUdpServer* const transport_;
    std::atomic<long> birraSession_{-1};
};
