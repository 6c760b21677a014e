#pragma once
// RTP over TCP for a transmitter: the TCP library's server and notifier, the framed sending
// of packets, and the routing of each connection's bytes to its session.
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Platform/Tarn/ITcpNotifier.h"
#include "Transport/Flumen/RtpPacketizer.h"

class CAvSessionManager;
class CAvTransSession;
class IAvNotifer;
class TcpServer;
struct HelloReading;

class CAvTcpServer : public ITcpNotifier {
public:
    static constexpr int kErrNoTarn = -5;
    // What a connection without a session may send, and for how long, before it is closed:
    // a peer that never says hello holds no more than this.
    static constexpr size_t kUnboundByteLimit = 1048576;
    static constexpr std::chrono::milliseconds kUnboundTimeLimit{10000};

    CAvTcpServer(IAvNotifer* notifier, CAvSessionManager* manager);
    // The TCP library goes first, so that none of its callbacks reaches a half-gone object.
    ~CAvTcpServer();
    CAvTcpServer(const CAvTcpServer&) = delete;
    CAvTcpServer& operator=(const CAvTcpServer&) = delete;

    // Tests: the unbound time limit (and how often it is checked) times this factor, for
    // servers created afterwards.
    static void SetTimeScale(double scale);

    int StartListen(const KvDOMAIN::InetAddress& local);
    int StopListen();
    int GetListenPort() const;
    TcpServer* GetTarn() const { return tarn_.get(); }
    long SendRtp(long connection, const char* data, int len, int ssrc, int payloadType,
                 int extension);

    void OnTcpSessionConnect(long connection, KvDOMAIN::InetAddress remote) override;
    int OnTcpSessionDisConnect(long connection) override;
    void OnReceiveData(long connection, const char* data, int len) override;
    void OnTcpSessionEvent(long connection, int code) override;

private:
    struct ConnectionEntry {
        std::string pending;  // bytes that came before the connection had a session
        std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
        bool bound = false;    // a session took it: no limits apply
        bool refused = false;  // past a limit and being closed: what comes is dropped
    };

    void BindByAddress(long connection, const KvDOMAIN::InetAddress& remote);
    // Hands the chunk, after the bytes that waited, to the connection's session.
    void DeliverBound(long connection, CAvTransSession& session, const char* data, int len);
    // Takes the waiting bytes out and marks the connection bound.
    std::string TakePending(long connection);
    // Queues the chunk of an unbound connection; when the bytes so far hold a hello naming
    // an SSRC, takes them out into `waiting` and answers that hello.
    HelloReading QueueUnbound(long connection, const char* data, int len, std::string& waiting);
    void BindByHello(long connection, int ssrc, std::string media);
    void Refuse(long connection, const char* reason);
    void SweepLoop();
    void CloseOverdue();

    IAvNotifer* const notifier_;
    CAvSessionManager* const manager_;
    const std::chrono::milliseconds unboundTimeLimit_;
    RtpPacketizer packetizer_{RtpPacketizer::Framing::kTcp};
    std::mutex tableLock_;
    std::map<long, ConnectionEntry> connections_;  // guarded by tableLock_
    std::unique_ptr<TcpServer> tarn_;

    // Closes connections that stay unbound too long, also silent ones.
    std::mutex sweepLock_;
    std::condition_variable sweepWake_;
    bool sweepStop_ = false;  // guarded by sweepLock_
    std::thread sweeper_;
};
