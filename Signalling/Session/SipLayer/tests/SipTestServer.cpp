/*
 * Runs a real SIP server on loopback for tests and judges the notifier calls it recorded. The
 * constructor creates, wires and starts the server, then keeps the listen thread's id, against
 * which NotifierContractHeld later compares each recorded call. When creation fails, server_ and
 * impl_ stay null, so the accessors that dereference them need a server that was made.
 */
#include "Signalling/Session/SipLayer/tests/SipTestServer.h"

#include <gtest/gtest.h>

namespace kvsession {

// timers_ is the first member, so it is constructed before Init and CreateServer run.
SipTestServer::SipTestServer(bool tcp, const char* name, const char* timerPercent)
    : timers_("KV_SIP_TIMER_PERCENT", timerPercent), tcp_(tcp) {
    SipLayer::Init();
    server_ = SipLayer::CreateServer(name, kLocalIp, 0, tcp ? SipLayer::kTcp : SipLayer::kUdp,
                                     "255.255.255.0");
    if (!server_) return;
    impl_ = static_cast<SipServiceImpl*>(server_.get());
    // Set before Start, so the recorder is in place when the first event can come.
    server_->SetNotifier(&notifier_);
    server_->Start();
    listenThread_ = impl_->ListenThreadId();
}

SipTestServer::~SipTestServer() {
    // The members outlive this body, so notifier_ still exists while the server is torn down.
    if (server_) SipLayer::DestroyServer(server_->GetServerID());
}

std::shared_ptr<SipSessionImpl> SipTestServer::PeerSession(const std::string& remoteUser,
                                                           int port) {
    auto session = std::static_pointer_cast<SipSessionImpl>(server_->CreateSession());
    session->SetLocalUser(server_->GetServerName());
    session->SetLocalIP(kLocalIp);
    session->SetLocalPort(Port());
    session->SetRemoteUser(remoteUser);
    session->SetRemoteIP(kLocalIp);
    session->SetRemotePort(port);
    session->SetRemoteNatIP(kLocalIp);
    session->SetRemoteNatPort(port);
    return session;
}

::testing::AssertionResult SipTestServer::NotifierContractHeld() {
    for (const NotifierCall& c : notifier_.All()) {
        if (c.thread != listenThread_) {
            return ::testing::AssertionFailure() << c.op << " came on another thread";
        }
        if (!c.stackLockFree) {
            return ::testing::AssertionFailure() << c.op << " came with the stack's lock held";
        }
        if (!c.bodyTerminated) {
            return ::testing::AssertionFailure() << c.op << " came with an unterminated body";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace kvsession
