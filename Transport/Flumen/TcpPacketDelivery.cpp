/*
 * Makes the callback that passes each parsed packet's payload straight to the notifier, without
 * joining frames.
 */
#include "Transport/Flumen/TcpPacketDelivery.h"

#include "Platform/Rtp/RtpPacket.h"
#include "Transport/Flumen/CAvTransSession.h"
#include "Transport/Flumen/IAvNotifer.h"

RtpStreamAssembler::Deliver MakeTcpPacketDelivery(CAvTransSession* session, IAvNotifer* notifier) {
    // Both pointers are captured raw, so session and notifier must outlive the callback; handle
    // and user are read anew for each packet.
    return [session, notifier](const RtpPacket& packet) {
        KvDOMAIN::InetAddress from;
        const int payloadType = packet.GetPayloadType();
        notifier->OnRecvRtpPacket(
            session->GetHandle(), payloadType, static_cast<int>(packet.GetSsrc()),
            static_cast<char>(payloadType), static_cast<int>(packet.GetFirstExtensionWord()),
            reinterpret_cast<const char*>(packet.GetPayload()),
            static_cast<int>(packet.GetPayloadLength()), from, session->GetUser());
    };
}
