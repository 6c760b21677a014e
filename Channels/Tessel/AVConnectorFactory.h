#pragma once
// The connector of one CTessel: made once by CreateTessel, finished by DestroyTessel.
#include <memory>

#include "Channels/Tessel/AVConnector.h"

class CAVConnectorFactory {
public:
    CAVConnectorFactory() = default;
    virtual ~CAVConnectorFactory();
    CAVConnectorFactory(const CAVConnectorFactory&) = delete;
    CAVConnectorFactory& operator=(const CAVConnectorFactory&) = delete;

    // transport 2 TCP, any other UDP. mediaPort 0 takes a free port. 0, -1, or the
    // transmitter's code.
    int CreateConnector(const char* localIp, int mediaPort, int transport);
    int DestroyConnector();
    std::shared_ptr<CAVConnector> Connector() const { return connector_; }
    // The media port really bound (0 before CreateConnector).
    int BoundPort() const { return boundPort_; }

private:
    std::shared_ptr<CAVConnector> connector_;
    int boundPort_ = 0;
    bool finished_ = false;
};
