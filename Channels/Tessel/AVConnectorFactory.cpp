#include "Channels/Tessel/AVConnectorFactory.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <new>

#include "Channels/Tessel/AVConnectorRTP.h"
#include "Channels/Tessel/AVConnectorTCP.h"
#include "Channels/Tessel/TesselLog.h"

namespace {

constexpr int kTcpTransport = 2;

// A port that is free on the address now. The transmitter reports the base port it bound only
// through a session, and the offer needs it before the first one.
int FreePort(const char* localIp, bool tcp) {
    const int fd = socket(AF_INET, tcp ? SOCK_STREAM : SOCK_DGRAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    if (inet_pton(AF_INET, localIp, &address.sin_addr) != 1) {
        close(fd);
        return 0;
    }
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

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
    connector_ = connector;
    finished_ = false;

    KvDOMAIN::InetAddress base(localIp, 0, 0);
    int port = mediaPort;
    if (port == 0 && localIp != nullptr) port = FreePort(localIp, tcp);
    base.Port = static_cast<uint16_t>(port);
    long result = connector_->Init();
    if (result < 0) return static_cast<int>(result);
    result = connector_->SetBasePort(base);
    if (result < 0) return static_cast<int>(result);
    boundPort_ = port;
    TesselLog(1, "AVConnectorFactory::CreateConnector Success!");
    return 0;
}

int CAVConnectorFactory::DestroyConnector() {
    if (connector_ && !finished_) {
        connector_->Fini();
        finished_ = true;
    }
    TesselLog(1, "AVConnectorFactory::DestroyConnector Success!");
    return 0;
}
