/*
 * Turns the transmitter's two media callbacks into one call of the installed function, on the
 * thread that delivered the packet. The other callbacks ignore their arguments and answer a fixed
 * 0 or -1.
 */
#include "Channels/Tessel/AVNotifierImpl.h"

CAVNotifierImpl::~CAVNotifierImpl() = default;

void CAVNotifierImpl::SetDataCallback(TesselDataCallback callback, void* user) {
    // Stored before the callback, so on the first installation a packet that sees the function
    // also sees its user pointer.
    user_.store(user);
    callback_.store(callback);
}

void CAVNotifierImpl::Deliver(long handle, int value, int ssrc, char payloadType, const char* data,
                              int len) {
    TesselDataCallback callback = callback_.load();
    void* user = user_.load();
    // Both must be set; otherwise the packet is dropped, yet the media callbacks still answer 0.
    if (callback != nullptr && user != nullptr) {
        // Where char is signed, a payload type byte of 0xE0 reads as -32; the cast hands on 224.
        callback(handle, value, ssrc, static_cast<unsigned char>(payloadType), data, len, user);
    }
}

long CAVNotifierImpl::OnReserved0(int32_t, int32_t, int32_t, int32_t) { return -1; }
long CAVNotifierImpl::OnAvBye(int32_t, int32_t, int32_t, int32_t) { return -1; }
long CAVNotifierImpl::OnReserved2(int32_t, int32_t, int32_t) { return -1; }

long CAVNotifierImpl::onRecvAvPacket(long handle, int payloadType, int ssrc, char charPayloadType,
                                     const char* data, int len, unsigned short, unsigned int, bool,
                                     KvDOMAIN::InetAddress&, void*) {
    // The callback's value argument is the integer payload type here, while OnRecvRtpPacket puts
    // the extension in the same place.
    Deliver(handle, payloadType, ssrc, charPayloadType, data, len);
    return 0;
}

long CAVNotifierImpl::OnRecvRtpPacket(long handle, int, int ssrc, char charPayloadType,
                                      int extension, const char* data, int len,
                                      KvDOMAIN::InetAddress&, void*) {
    Deliver(handle, extension, ssrc, charPayloadType, data, len);
    return 0;
}

long CAVNotifierImpl::OnRecvRtcpPacket(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                       int32_t) {
    return 0;
}
long CAVNotifierImpl::OnRecvReceiverReport(int32_t, int32_t, int32_t, int32_t, int32_t) {
    return 0;
}
long CAVNotifierImpl::OnAvTcpBound(long, long, void*) { return 0; }
long CAVNotifierImpl::OnAvTcpClosed(long) { return 0; }
long CAVNotifierImpl::OnReserved14(int32_t, int32_t, int32_t) { return 0; }
long CAVNotifierImpl::OnReserved15() { return 0; }
