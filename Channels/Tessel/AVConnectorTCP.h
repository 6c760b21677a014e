#pragma once
// Media over TCP: one transport session per stream.
#include "Channels/Tessel/AVConnector.h"

class CAVConnectorTCP : public CAVConnector {
public:
    CAVConnectorTCP() = default;
    ~CAVConnectorTCP() override;

    long SetBasePort(const KvDOMAIN::InetAddress& address) override;
    long GetBasePort() override;
    long StartSession(int ssrc) override;
};
