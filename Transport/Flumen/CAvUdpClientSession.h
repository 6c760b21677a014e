#pragma once
// Type 2: the receiving side of live media over UDP. Each destination (a media server) gets
// a session of the UDP library and a receiver of its own; one hello from the base port tells
// the server which stream to send.
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "Transport/Flumen/CAvTransSession.h"

class CAvUdpServer;
class UdpClientConSession;

class CAvUdpClientSession : public CAvTransSession {
public:
    static constexpr int kReapIntervalMs = 100;
    // SendRtpDataAs for an SSRC that no destination of the session announced.
    static constexpr long kErrNoStreamOfSsrc = -1;

    CAvUdpClientSession(int ssrc, void* user, CAvUdpServer* transport, IAvNotifer* notifier);
    ~CAvUdpClientSession() override;

    int GetSessionType() const override { return 2; }
    int Join(int ssrc) override;
    int Leave(int ssrc) override;
    int AddDestination(const KvDOMAIN::InetAddress& address, bool flag) override;
    int DelDestination(const KvDOMAIN::InetAddress& address) override;
    // SendRtpData sends nothing here: the session carries many streams, and only the SSRC
    // that a destination's hello announced tells which media server a frame is for.
    long SendRtpDataAs(int ssrc, const char* data, int len, int payloadType,
                       int extension) override;
    void OnUdpData(long udpSessionId, const char* data, int len) override;
    bool MatchDestination(const KvDOMAIN::InetAddress& address) override;
    bool FindConnectionBySsrc(int ssrc, long& id, KvDOMAIN::InetAddress& destination) override;
    long SendRtpTo(const char* data, int len, const KvDOMAIN::InetAddress& to) override;
    long SendRtcpAppTo(int subtype, const char* name, const char* data, int len,
                       const KvDOMAIN::InetAddress& to) override;

private:
    struct Joined {
        bool helloSent = false;
        std::thread::id joiner;  // the thread that joined it: the stream it belongs to
    };

    // The SSRC the new destination announces: of those whose hello is not yet sent, the
    // lowest joined by the calling thread, else the lowest of all. 0 for none.
    int TakeSsrcToAnnounce();
    // With B held: the connection of the lowest id expecting `ssrc` from `from`, else null.
    UdpClientConSession* ConnectionOfSsrc(int ssrc, const KvDOMAIN::InetAddress& from) const;
    void ReapLoop();

    CAvUdpServer* const transport_;
    mutable std::shared_mutex destinationsLock_;  // A
    std::map<KvDOMAIN::InetAddress, long, KvDOMAIN::InetAddressLess>
        destinations_;                           // guarded by destinationsLock_
    mutable std::shared_mutex connectionsLock_;  // B
    std::map<long, std::shared_ptr<UdpClientConSession>> connections_;  // guarded by B
    // The connections by the SSRC their hello announced, each by id: a datagram finds its
    // stream without a look at every connection of the session.
    std::map<int, std::map<long, UdpClientConSession*>> bySsrc_;  // guarded by B
    std::mutex joinedLock_;                                             // C
    std::map<int, Joined> joined_;                                      // guarded by joinedLock_
    std::mutex retiredLock_;                                            // D
    std::map<long, std::shared_ptr<UdpClientConSession>> retired_;      // guarded by D
    std::condition_variable reapWake_;
    bool stopReaper_ = false;  // guarded by retiredLock_
    std::thread reaper_;
};
