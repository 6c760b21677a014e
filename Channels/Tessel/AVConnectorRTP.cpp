/*
 * Runs the UDP streams over one transmitter session. The first StartSession opens it and later
 * calls get the same handle, so ending one stream leaves it up until Fini or the destructor stops
 * it. A handle of -1 means that none is open.
 */
#include "Channels/Tessel/AVConnectorRTP.h"

#include <cstdint>
#include <cstring>

#include "Transport/Flumen/AvTransmitter.h"

namespace {
constexpr int kHolePunchLength = 60;
}  // namespace

// The base class still owns the manager at this point, so the transmitter is alive for the stop.
CAVConnectorRTP::~CAVConnectorRTP() { StopSharedSession(); }

void CAVConnectorRTP::StopSharedSession() {
    std::lock_guard<std::mutex> guard(sessionLock_);
    if (session_ >= 0) Transmitter().StopAvSession(session_);
    // Lets the destructor repeat the stop after Fini without stopping the session twice.
    session_ = -1;
}

long CAVConnectorRTP::Fini() {
    StopSharedSession();
    return CAVConnector::Fini();
}

long CAVConnectorRTP::SetBasePort(const KvDOMAIN::InetAddress& address) {
    return Transmitter().SetSessionBasePort(address, kUdpClientSession);
}

long CAVConnectorRTP::GetBasePort() { return Transmitter().GetSessionBasePort(kUdpClientSession); }

long CAVConnectorRTP::StartSession(int ssrc) {
    std::lock_guard<std::mutex> guard(sessionLock_);
    // If SSRC 5 opened session 3, a later call with SSRC 6 also gets 3, and 6 is not passed on
    // here. The lock is held through the open, so two first callers cannot open two sessions.
    if (session_ >= 0) return session_;
    const long result =
        Transmitter().StartAvSession(ssrc, kUdpClientSession, kSessionPayloadType, nullptr);
    if (result < 0) return -1;
    session_ = result;
    return session_;
}

long CAVConnectorRTP::StopSession(long) { return 0; }

long CAVConnectorRTP::SharedSession() {
    std::lock_guard<std::mutex> guard(sessionLock_);
    return session_;
}

long CAVConnectorRTP::SendHolePunch(const KvDOMAIN::InetAddress& address) {
    // The handle is copied under the lock, and the send then runs without holding it.
    const long session = SharedSession();
    if (session < 0) return -1;
    // 60 bytes, the first word 1 least significant byte first; the rest carries nothing.
    char payload[kHolePunchLength] = {};
    payload[0] = 1;
    KvDOMAIN::InetAddress destination = address;
    return Transmitter().SendRTPTo(session, payload, kHolePunchLength, destination);
}
