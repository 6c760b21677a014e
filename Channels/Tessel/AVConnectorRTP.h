#pragma once
// Media over UDP: one transport session shared by every stream, each stream told apart by
// the SSRC it joins; the hole punch leaves from its base port.
#include <mutex>

#include "Channels/Tessel/AVConnector.h"

class CAVConnectorRTP : public CAVConnector {
public:
    CAVConnectorRTP() = default;
    ~CAVConnectorRTP() override;

    long Fini() override;
    long SetBasePort(const KvDOMAIN::InetAddress& address) override;
    long GetBasePort() override;
    // The shared session, made once by the first caller with its SSRC.
    long StartSession(int ssrc) override;
    // The shared session stays up for the streams that follow.
    long StopSession(long session) override;
    long SendHolePunch(const KvDOMAIN::InetAddress& address) override;

private:
    long SharedSession();
    void StopSharedSession();

    std::mutex sessionLock_;
    long session_ = -1;  // guarded by sessionLock_
};
