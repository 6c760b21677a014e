#pragma once
// The base of the four session kinds of the transmitter.
#include <atomic>
#include <mutex>
#include <string>

#include "Common/Domain/InetAddress.h"

class IAvNotifer;

class CAvTransSession {
public:
    static constexpr unsigned kMaxPacketSize = 1420;
    // What an RTP-library session without a transmitter answers.
    static constexpr long kErrNoRtpTransmitter = -62;

    CAvTransSession(int ssrc, void* user, IAvNotifer* notifier);
    virtual ~CAvTransSession();
    CAvTransSession(const CAvTransSession&) = delete;
    CAvTransSession& operator=(const CAvTransSession&) = delete;

    virtual int GetLocalBasePort();
    virtual int GetSessionType() const;
    virtual int Start();
    virtual int Stop();
    virtual int Join(int ssrc) = 0;
    virtual int Leave(int ssrc) = 0;
    virtual int AddDestination(const KvDOMAIN::InetAddress& address, bool flag) = 0;
    virtual int DelDestination(const KvDOMAIN::InetAddress& address) = 0;
    virtual long SendRtpData(const char* data, int len, int payloadType, int extension);
    // Sends as the stream of `ssrc` (talkback voice on a session that may carry several
    // streams): the client kinds put that SSRC into the packets and send towards the stream's
    // own peer; the server kinds send as SendRtpData does.
    virtual long SendRtpDataAs(int ssrc, const char* data, int len, int payloadType, int extension);
    // Bytes of the session's TCP connection, in order, never two calls at a time.
    virtual void OnReceiveData(const char* data, int len);
    // A datagram for one UDP connection.
    virtual void OnUdpData(long udpSessionId, const char* data, int len);
    virtual bool MatchDestination(const KvDOMAIN::InetAddress& address);
    // The first UDP connection expecting the SSRC, with the address it was opened towards.
    virtual bool FindConnectionBySsrc(int ssrc, long& id, KvDOMAIN::InetAddress& destination);
    // One RTP packet (or RTCP APP packet) from the base port to any address; only the UDP
    // kinds have a socket for it.
    virtual long SendRtpTo(const char* data, int len, const KvDOMAIN::InetAddress& to);
    virtual long SendRtcpAppTo(int subtype, const char* name, const char* data, int len,
                               const KvDOMAIN::InetAddress& to);
    KvDOMAIN::InetAddress GetDestination() const;

    int GetSsrc() const { return ssrc_; }
    void* GetUser() const { return user_; }
    long GetHandle() const { return handle_; }
    void SetHandle(long handle) { handle_ = handle; }
    // Before Start, on the creating thread.
    void SetLocal(const std::string& ip, int basePort);
    bool GetFrameMode() const { return frameMode_; }
    void SetFrameMode(bool frameMode) { frameMode_ = frameMode; }
    unsigned GetPacketSize() const { return packetSize_; }
    void SetPacketSize(unsigned size) {
        packetSize_ = size < kMaxPacketSize ? size : kMaxPacketSize;
    }
    long GetConnection() const { return connection_; }
    void SetConnection(long connection) { connection_ = connection; }
    int GetHelloSsrc() const { return helloSsrc_; }

protected:
    void SetDestination(const KvDOMAIN::InetAddress& address);

    const int ssrc_;
    void* const user_;
    IAvNotifer* const notifier_;
    std::atomic<int> helloSsrc_{0};
    std::atomic<long> handle_{-1};
    std::string localIp_;     // set before Start
    int localBasePort_ = -1;  // set before Start

private:
    std::atomic<bool> frameMode_{true};
    std::atomic<unsigned> packetSize_{kMaxPacketSize};
    std::atomic<long> connection_{0};
    mutable std::mutex destinationLock_;
    KvDOMAIN::InetAddress destination_;  // guarded by destinationLock_
};
