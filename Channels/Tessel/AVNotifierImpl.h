/*
 * Adapts the transmitter's notifier interface to a plain function pointer with a user pointer.
 * SetDataCallback installs the pair, and both media overrides pass through Deliver, which reads it
 * for each packet. The pair is kept in atomics, so neither side takes a lock.
 */
#pragma once
// The transmitter's notifier of one connector: every packet or frame goes to the data
// callback that SetNotifier installs (the stream factory); no connection event goes up.
#include <atomic>

#include "Transport/Flumen/IAvNotifer.h"

using TesselDataCallback = void (*)(long sessionHandle, int value, int ssrc, int payloadType,
                                    const char* data, int length, void* user);

// The transmitter is given this object's raw address, so the object must outlive it and cannot be
// copied.
class CAVNotifierImpl : public IAvNotifer {
public:
    CAVNotifierImpl() = default;
    virtual ~CAVNotifierImpl();
    CAVNotifierImpl(const CAVNotifierImpl&) = delete;
    CAVNotifierImpl& operator=(const CAVNotifierImpl&) = delete;

    // The user pointer must not be null: Deliver treats a null user like a missing callback and
    // passes nothing on.
    void SetDataCallback(TesselDataCallback callback, void* user);

    long OnReserved0(int32_t, int32_t, int32_t, int32_t) override;
    long OnAvBye(int32_t, int32_t, int32_t, int32_t) override;
    long OnReserved2(int32_t, int32_t, int32_t) override;
    // Sequence, timestamp, marker, sender and user stop here; the callback gets none of them.
    long onRecvAvPacket(long handle, int payloadType, int ssrc, char charPayloadType,
                        const char* data, int len, unsigned short sequence, unsigned int timestamp,
                        bool marker, KvDOMAIN::InetAddress& from, void* user) override;
    long OnRecvRtpPacket(long handle, int payloadType, int ssrc, char charPayloadType,
                         int extension, const char* data, int len, KvDOMAIN::InetAddress& from,
                         void* user) override;
    long OnRecvRtcpPacket(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override;
    long OnRecvReceiverReport(int32_t, int32_t, int32_t, int32_t, int32_t) override;
    long OnAvTcpBound(long handle, long connection, void* user) override;
    long OnAvTcpClosed(long handle) override;
    long OnReserved14(int32_t, int32_t, int32_t) override;
    long OnReserved15() override;

private:
    // Hands on the data pointer without copying, so the callback works directly on the caller's
    // buffer.
    void Deliver(long handle, int value, int ssrc, char payloadType, const char* data, int len);

    std::atomic<TesselDataCallback> callback_{nullptr};
    std::atomic<void*> user_{nullptr};
};
