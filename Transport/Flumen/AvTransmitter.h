#pragma once
// The audio/video transmitter: sessions that carry RTP over TCP or UDP to and from the
// platform's media servers, reported through IAvNotifer. Results are long: 0 or a handle for
// success, else one of the codes below; nothing is thrown.
#include <functional>
#include <memory>
#include <string>

#include "Common/Domain/InetAddress.h"
#include "Transport/Flumen/EnSessionType.h"
#include "Transport/Flumen/IAvNotifer.h"

class CAvSessionManager;

constexpr long kErrAvNotInitialised = -7987;
constexpr long kErrAvUdpBasePortSet = -7989;
constexpr long kErrAvBasePortType = -7990;
constexpr long kErrAvBadIp = -7992;
constexpr long kErrAvBadArgument = -7993;
constexpr long kErrAvNoSession = -7994;
constexpr long kErrAvSessionStart = -7995;
constexpr long kErrAvSessionType = -7996;
constexpr long kErrAvInit = -7997;
constexpr long kErrAvTransportStart = -1;

class AvTransmitter {
public:
    explicit AvTransmitter(IAvNotifer* notifier);
    ~AvTransmitter();
    AvTransmitter(const AvTransmitter&) = delete;
    AvTransmitter& operator=(const AvTransmitter&) = delete;

    long Init();
    long Fini();
    // Port 0 takes a free port, which sessions then report as their base port.
    long SetSessionBasePort(const KvDOMAIN::InetAddress& local, EnSessionType type);
    // The base port of the transport of the type as bound, so that a caller that asked for
    // port 0 can name it before its first session: -1 before it is set, -7990 for a type
    // above 3, -7987 without Init.
    int GetSessionBasePort(EnSessionType type) const;
    long StartAvSession(int ssrc, EnSessionType type, int payloadType, void* user);
    long JoinAvSession(long handle, int ssrc);
    long LeaveAvSession(long handle, int ssrc);
    long AddDestination(long handle, const KvDOMAIN::InetAddress& address, bool flag);
    long DelDestination(long handle, const KvDOMAIN::InetAddress& address);
    long SetReceiveDataMode(long handle, bool frameMode);
    long SendRtpData(long handle, char* data, int len, int payloadType, int extension);
    // One frame as the stream of `ssrc` on a session that may carry several (talkback voice):
    // a UDP client session sends it from the base port to the destination whose hello named
    // that SSRC (-1 when none did), a TCP client session over its connection; both put `ssrc`
    // into the packets. Other kinds send as SendRtpData.
    long SendRtpDataAs(long handle, int ssrc, char* data, int len, int payloadType, int extension);
    // One RTP packet with the data from the UDP base port to the address (UDP sessions);
    // TCP sessions answer -62 and send nothing.
    long SendRTPTo(long handle, char* data, int len, const KvDOMAIN::InetAddress& address);
    // One RTCP APP packet from the UDP base port, likewise.
    long SendRTCPTo(long handle, int subtype, char* const name, char* appData, int appLen,
                    const KvDOMAIN::InetAddress& address);
    std::string GetLocalAddr(long handle);
    int GetLocalBasePort(long handle);
    void SetRtpPacketSize(long handle, unsigned int size);
    long StopAvSession(long handle);
    void SetSendCacheSize(int bytes);
    void SetReceiveCacheSize(int bytes);
    // UDP datagrams refused because they came from no destination; 0 before Init.
    long GetRejectedDatagramCount() const;
    // UDP frames dropped because a packet of theirs was missing or refused; 0 before Init.
    long GetDroppedFrameCount() const;

private:
    // The session of the handle, or null after logging the no-manager text of `operation`.
    std::shared_ptr<class CAvTransSession> Lookup(const char* noManagerText, long handle,
                                                  long& error) const;
    // The argument checks of the sends, then `send` on the session of the handle.
    long SendChecked(long handle, const char* data, int len,
                     const std::function<long(class CAvTransSession&)>& send);

    IAvNotifer* const notifier_;
    std::unique_ptr<CAvSessionManager> manager_;
    bool initialised_ = false;
    bool udpBasePortSet_ = false;
};
