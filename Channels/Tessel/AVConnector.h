#pragma once
// The net media layer's door to the transmitter. The UDP variant shares one transport
// session among all streams; the TCP variant opens one per stream.
#include <memory>

#include "Channels/Tessel/AVTransLayerMgr.h"
#include "Common/Domain/InetAddress.h"

class CAVConnector {
public:
    CAVConnector();
    virtual ~CAVConnector();
    CAVConnector(const CAVConnector&) = delete;
    CAVConnector& operator=(const CAVConnector&) = delete;

    virtual long Init();
    virtual long Fini();
    virtual long SetBasePort(const KvDOMAIN::InetAddress& address);
    // The base port as the transport bound it; -1 before SetBasePort.
    virtual long GetBasePort();
    virtual long AddDestination(long session, const KvDOMAIN::InetAddress& address);
    virtual long DelDestination(long session, const KvDOMAIN::InetAddress& address);
    virtual long StartSession(int ssrc);
    virtual long StopSession(long session);
    virtual long JoinSession(long session, int ssrc);
    virtual long LeaveSession(long session, int ssrc);
    virtual long SendHolePunch(const KvDOMAIN::InetAddress& address);
    virtual long SetReceiveDataMode(long session, bool frames);
    // Sent as the stream of `ssrc`, the SSRC it joined: on the shared UDP session that is what
    // tells its media server apart from the other streams'.
    virtual long SendData(long session, int ssrc, char* data, int length, int payloadType,
                          int extension);

    CAVNotifierImpl& Notifier() { return manager_->Notifier(); }

protected:
    // The payload type a transport session is started with.
    static constexpr int kSessionPayloadType = 98;

    AvTransmitter& Transmitter() { return manager_->Transmitter(); }

private:
    std::unique_ptr<CAVTransLayerMgr> manager_;
};
