/*
 * Passes session and media calls straight to the transmitter held by the connector's own manager
 * and hands its result codes back unchanged. Setting the base port, reading it and starting a
 * session answer -1 here, because they need a session type that only a transport knows; the UDP
 * and TCP subclasses supply them. The other calls work on the session handle that such a start
 * returned.
 */
#include "Channels/Tessel/AVConnector.h"

#include "Transport/Flumen/AvTransmitter.h"

CAVConnector::CAVConnector() : manager_(std::make_unique<CAVTransLayerMgr>()) {}

CAVConnector::~CAVConnector() = default;

long CAVConnector::Init() { return manager_ ? Transmitter().Init() : -5; }
long CAVConnector::Fini() { return Transmitter().Fini(); }
long CAVConnector::SetBasePort(const KvDOMAIN::InetAddress&) { return -1; }
long CAVConnector::GetBasePort() { return -1; }

long CAVConnector::AddDestination(long session, const KvDOMAIN::InetAddress& address) {
    return Transmitter().AddDestination(session, address, false);
}

long CAVConnector::DelDestination(long session, const KvDOMAIN::InetAddress& address) {
    return Transmitter().DelDestination(session, address);
}

long CAVConnector::StartSession(int) { return -1; }
long CAVConnector::StopSession(long session) { return Transmitter().StopAvSession(session); }

long CAVConnector::JoinSession(long session, int ssrc) {
    return Transmitter().JoinAvSession(session, ssrc);
}

long CAVConnector::LeaveSession(long session, int ssrc) {
    return Transmitter().LeaveAvSession(session, ssrc);
}

// Reports success without sending, which is what the TCP connector inherits.
long CAVConnector::SendHolePunch(const KvDOMAIN::InetAddress&) { return 0; }

long CAVConnector::SetReceiveDataMode(long session, bool frames) {
    return Transmitter().SetReceiveDataMode(session, frames);
}

long CAVConnector::SendData(long session, int ssrc, char* data, int length, int payloadType,
                            int extension) {
    return Transmitter().SendRtpDataAs(session, ssrc, data, length, payloadType, extension);
}
