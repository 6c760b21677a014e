#pragma once
// A SIP server of the layer on a free loopback port with a recording notifier, started, and
// destroyed with everything it holds at the end.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Signalling/Session/SipLayer/SipLayer.h"
#include "Signalling/Session/SipLayer/SipServiceImpl.h"
#include "Signalling/Session/SipLayer/SipSessionImpl.h"
#include "Signalling/Session/SipLayer/tests/RecordingNotifier.h"
#include "Testing/Support/TempFolder.h"

namespace kvsession {

constexpr const char* kServerName = "3402000000";  // our SIP id, the realm of our challenges
constexpr const char* kLocalIp = "127.0.0.1";

class SipTestServer {
public:
    // Stack timers at their real lengths, which a busy peer does not overrun; a test that
    // waits for one of them scales them (at 5 percent a request nobody answers fails in 1.6 s).
    explicit SipTestServer(bool tcp, const char* name = kServerName,
                           const char* timerPercent = "100");
    ~SipTestServer();
    SipTestServer(const SipTestServer&) = delete;
    SipTestServer& operator=(const SipTestServer&) = delete;

    SipServiceImpl& Server() { return *impl_; }
    std::shared_ptr<SipServer> Shared() { return server_; }
    RecordingNotifier& Notifier() { return notifier_; }
    int Port() { return server_->GetPort(); }
    bool Tcp() const { return tcp_; }

    // A session of a peer at 127.0.0.1:port whose From user is remoteUser, as a REGISTER
    // would have made it.
    std::shared_ptr<SipSessionImpl> PeerSession(const std::string& remoteUser, int port);
    // Every notifier call so far came on the listen thread with the stack's lock free, and
    // its body as a C text.
    ::testing::AssertionResult NotifierContractHeld();

private:
    kvtest::ScopedEnv timers_;
    bool tcp_;
    RecordingNotifier notifier_;
    std::shared_ptr<SipServer> server_;
    SipServiceImpl* impl_ = nullptr;
    std::thread::id listenThread_;
};

}  // namespace kvsession
