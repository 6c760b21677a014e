/*
 * Gives the session kinds default answers to override. Starting and stopping succeed, received
 * bytes are dropped, lookups find nothing, and sends to a free address fail with
 * kErrNoRtpTransmitter.
 */
#include "Transport/Flumen/CAvTransSession.h"

using KvDOMAIN::InetAddress;

CAvTransSession::CAvTransSession(int ssrc, void* user, IAvNotifer* notifier)
    : ssrc_(ssrc), user_(user), notifier_(notifier) {}

CAvTransSession::~CAvTransSession() = default;

int CAvTransSession::GetLocalBasePort() { return localBasePort_; }

int CAvTransSession::GetSessionType() const { return -1; }

int CAvTransSession::Start() { return 0; }

int CAvTransSession::Stop() { return 0; }

long CAvTransSession::SendRtpData(const char*, int, int, int) { return 0; }

long CAvTransSession::SendRtpDataAs(int, const char* data, int len, int payloadType,
                                    int extension) {
    // The SSRC is dropped: a kind that does not override this sends under whatever SSRC its
    // SendRtpData uses.
    return SendRtpData(data, len, payloadType, extension);
}

void CAvTransSession::OnReceiveData(const char*, int) {}

void CAvTransSession::OnUdpData(long, const char*, int) {}

bool CAvTransSession::MatchDestination(const InetAddress&) { return false; }

bool CAvTransSession::FindConnectionBySsrc(int, long&, InetAddress&) { return false; }

long CAvTransSession::SendRtpTo(const char*, int, const InetAddress&) {
    return kErrNoRtpTransmitter;
}

long CAvTransSession::SendRtcpAppTo(int, const char*, const char*, int, const InetAddress&) {
    return kErrNoRtpTransmitter;
}

InetAddress CAvTransSession::GetDestination() const {
    std::lock_guard<std::mutex> guard(destinationLock_);
    // A copy leaves the lock, so a later SetDestination cannot change what the caller holds.
    return destination_;
}

void CAvTransSession::SetDestination(const InetAddress& address) {
    std::lock_guard<std::mutex> guard(destinationLock_);
    destination_ = address;
}

void CAvTransSession::SetLocal(const std::string& ip, int basePort) {
    // No lock guards these two, so they must be set before other threads use the session.
    localIp_ = ip;
    localBasePort_ = basePort;
}
