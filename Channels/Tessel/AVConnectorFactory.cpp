/*
 * Builds the UDP or TCP connector and brings it up in a fixed order: Init, base port, then reading
 * back the port. The factory keeps the connector until its own destructor, so a holder of
 * Connector() can still reach it after DestroyConnector.
 */
#include "Channels/Tessel/AVConnectorFactory.h"

#include <new>

#include "Channels/Tessel/AVConnectorRTP.h"
#include "Channels/Tessel/AVConnectorTCP.h"
#include "Channels/Tessel/TesselLog.h"

namespace {

constexpr int kTcpTransport = 2;

}  // namespace

CAVConnectorFactory::~CAVConnectorFactory() {
    DestroyConnector();
    connector_.reset();
}

int CAVConnectorFactory::CreateConnector(const char* localIp, int mediaPort, int transport) {
    const bool tcp = transport == kTcpTransport;
    std::shared_ptr<CAVConnector> connector;
    if (tcp) {
        connector.reset(new (std::nothrow) CAVConnectorTCP);
    } else {
        connector.reset(new (std::nothrow) CAVConnectorRTP);
    }
    if (!connector) return -1;
    // Stored before Init, so that if a step below fails DestroyConnector still has a connector to
    // finish.
    connector_ = connector;
    finished_ = false;

    const KvDOMAIN::InetAddress base(localIp, static_cast<uint16_t>(mediaPort), 0);
    long result = connector_->Init();
    if (result < 0) return static_cast<int>(result);
    result = connector_->SetBasePort(base);
    if (result < 0) return static_cast<int>(result);
    // Port 0 took a free one: the offers name the port bound, not the one asked for.
    const long bound = connector_->GetBasePort();
    if (bound < 0) return static_cast<int>(bound);
    // Reached only when each step succeeded; a failed first call leaves BoundPort() at 0.
    boundPort_ = static_cast<int>(bound);
    TesselLog(1, "AVConnectorFactory::CreateConnector Success!");
    return 0;
}

int CAVConnectorFactory::DestroyConnector() {
    // The destructor calls this again after an explicit destroy; finished_ keeps Fini to one run
    // per connector.
    if (connector_ && !finished_) {
        connector_->Fini();
        finished_ = true;
    }
    TesselLog(1, "AVConnectorFactory::DestroyConnector Success!");
    return 0;
}
