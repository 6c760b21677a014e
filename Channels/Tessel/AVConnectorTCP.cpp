/*
 * Opens a separate transmitter session for each StartSession call, with the TCP client session
 * type. StopSession is the base one, so it ends that stream's session for real.
 */
#include "Channels/Tessel/AVConnectorTCP.h"

#include "Transport/Flumen/AvTransmitter.h"

CAVConnectorTCP::~CAVConnectorTCP() = default;

long CAVConnectorTCP::SetBasePort(const KvDOMAIN::InetAddress& address) {
    return Transmitter().SetSessionBasePort(address, kTcpClientSession);
}

long CAVConnectorTCP::GetBasePort() { return Transmitter().GetSessionBasePort(kTcpClientSession); }

long CAVConnectorTCP::StartSession(int ssrc) {
    const long result =
        Transmitter().StartAvSession(ssrc, kTcpClientSession, kSessionPayloadType, nullptr);
    // Callers see -1 for a failure, whatever negative code the transmitter gave.
    return result < 0 ? -1 : result;
}
