#pragma once
// What the transmitter reports, implemented by its user. Calls come from the TCP library's
// threads, the UDP library's threads and each UDP connection's own thread; none may block
// long. Data pointers are valid only during the call.
#include <cstdint>

#include "Common/Domain/InetAddress.h"

enum EnHandleRslt { kHandleRsltOk = 0 };

class IAvNotifer {
public:
    virtual long OnReserved0(int32_t, int32_t, int32_t, int32_t) = 0;
    virtual long OnAvBye(int32_t, int32_t, int32_t, int32_t) = 0;
    virtual long OnReserved2(int32_t, int32_t, int32_t) = 0;
    // UDP packet mode: one call per packet. Both payload types carry the same 7-bit value;
    // `from` is always a default-valued address.
    virtual long onRecvAvPacket(long handle, int payloadType, int ssrc, char charPayloadType,
                                const char* data, int len, unsigned short sequence,
                                unsigned int timestamp, bool marker, KvDOMAIN::InetAddress& from,
                                void* user);
    // Every TCP packet, and every assembled UDP frame in frame mode.
    virtual long OnRecvRtpPacket(long handle, int payloadType, int ssrc, char charPayloadType,
                                 int extension, const char* data, int len,
                                 KvDOMAIN::InetAddress& from, void* user) = 0;
    virtual long OnRecvRtcpPacket(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                  int32_t) = 0;
    virtual long OnRecvReceiverReport(int32_t, int32_t, int32_t, int32_t, int32_t) = 0;
    // A UDP hello arrived at the base port.
    virtual long OnAvUdpAck(long handle, int ssrc, KvDOMAIN::InetAddress& from, void* user);
    // The TCP connection of the handle may take data again.
    virtual long OnSendActive(long handle);
    virtual long OnAvTcpBound(long handle, long connection, void* user) = 0;
    // Every TCP connection that comes up, bound or not.
    virtual EnHandleRslt OnConnect(long connection, KvDOMAIN::InetAddress remote);
    virtual EnHandleRslt OnAccept(long connection);
    virtual EnHandleRslt OnSend(long connection, const unsigned char* data, int len);
    virtual long OnAvTcpClosed(long handle) = 0;
    virtual long OnReserved14(int32_t, int32_t, int32_t) = 0;
    virtual long OnReserved15() = 0;

protected:
    // Never deleted through this interface.
    ~IAvNotifer() = default;
};
