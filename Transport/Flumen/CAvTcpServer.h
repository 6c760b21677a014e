#pragma once
// RTP over TCP for a transmitter: the TCP library's server and notifier, the framed sending
// of packets, and the routing of each connection's bytes to its session.
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Tarn/ITcpNotifier.h"
#include "Transport/Flumen/RtpPacketizer.h"

class CAvSessionManager;
class IAvNotifer;
class TcpServer;

class CAvTcpServer : public ITcpNotifier {
public:
    static constexpr int kErrNoTarn = -5;

    CAvTcpServer(IAvNotifer* notifier, CAvSessionManager* manager);
    // The TCP library goes first, so that none of its callbacks reaches a half-gone object.
    ~CAvTcpServer();
    CAvTcpServer(const CAvTcpServer&) = delete;
    CAvTcpServer& operator=(const CAvTcpServer&) = delete;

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
    // Chunks that came before the connection had a session.
    struct ConnectionEntry {
        std::deque<std::string> pending;
    };

    void BindByAddress(long connection, const KvDOMAIN::InetAddress& remote);
    // Takes every waiting chunk of the connection out, oldest first.
    std::deque<std::string> TakePending(long connection);
    void Queue(long connection, const char* data, int len);

    IAvNotifer* const notifier_;
    CAvSessionManager* const manager_;
    RtpPacketizer packetizer_{RtpPacketizer::Framing::kTcp};
    std::mutex tableLock_;
    std::map<long, ConnectionEntry> connections_;  // guarded by tableLock_
    std::unique_ptr<TcpServer> tarn_;
};
