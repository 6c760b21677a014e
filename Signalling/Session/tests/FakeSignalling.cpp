#include "Signalling/Session/tests/FakeSignalling.h"

#include "Signalling/Session/SokelDll.h"

namespace kvsokeltest {
namespace {

// A million seconds: hours even at the fake's scale, and in milliseconds within the tick
// counter's range.
constexpr int kQuietKeepaliveSeconds = 1000000;

bool IsKeepalive(const std::string& body) {
    return body.find("<CmdType>Keepalive</CmdType>") != std::string::npos;
}

}  // namespace

FakeSignalling::FakeSignalling(double scale) : scale_(scale) {
    SOKEL_LIB::NetServer* server =
        SOKEL_LIB::SokelDll::CreateServer("", "127.0.0.1", 0, 2, "255.255.255.0");
    server_ = static_cast<SOKEL_LIB::NetServerImpl*>(server);
    serverId_ = server_->GetServerID();
    sip_ = layer_.Server(serverId_);
    server_->SetNotifier(&notifier_);
    server_->Start();
    sip_->SetResponder([this](FakeSipSession& session, const FakeRequest& r) {
        std::shared_ptr<FakeSipSession> held = sip_->Session(session.GetSessionID());
        if (!held) return;
        if (r.kind == "REGISTER" && r.expires != 0) {
            sip_->DeliverRegisterAnswer(held, r.id, registerResult_);
        } else if (r.kind == "MESSAGE" && IsKeepalive(r.body)) {
            sip_->DeliverAnswer(held, r.id, 0, r.body);
        } else if (r.kind == "MESSAGE" && messageCode_) {
            sip_->DeliverAnswer(held, r.id, *messageCode_, r.body);
        }
    });
}

FakeSignalling::~FakeSignalling() { SOKEL_LIB::SokelDll::DestroyServer(serverId_); }

SOKEL_LIB::NetSessionImpl* FakeSignalling::NewSession() {
    return static_cast<SOKEL_LIB::NetSessionImpl*>(server_->CreateSession());
}

std::shared_ptr<FakeSipSession> FakeSignalling::SipOf(SOKEL_LIB::NetSession* session) {
    return sip_->Session(session->GetSessionID());
}

SOKEL_LIB::NetSessionImpl* FakeSignalling::OnlineSession() {
    SOKEL_LIB::NetSessionImpl* session = NewSession();
    LogIn(session);
    return session;
}

SOKEL_LIB::NetSessionImpl* FakeSignalling::QuietSession() {
    SOKEL_LIB::NetSessionImpl* session = NewSession();
    // Stamped before the login: a keepalive is due at once on a session that never sent one.
    session->SetLastKeepalive(SokelTime::Now());
    session->SetKeepAlive(kQuietKeepaliveSeconds, 0);
    LogIn(session);
    return session;
}

void FakeSignalling::LogIn(SOKEL_LIB::NetSessionImpl* session) {
    {
        // The login limit at its real length: a loaded machine can take longer than the scaled
        // one for the fake's answer, and no test of an online session waits it out.
        SokelTime::ScopedScale whole(1.0);
        EXPECT_GE(session->Login("127.0.0.1", 5060, kClientDeviceId, "admin", "secret", 2), 0);
    }
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kOnline);
}

void FakeSignalling::AnswerRegisters(int result) {
    sip_->Post([this, result] { registerResult_ = result; });
    sip_->Drain();
}

void FakeSignalling::AnswerMessages(int code) {
    sip_->Post([this, code] { messageCode_ = code; });
    sip_->Drain();
}

}  // namespace kvsokeltest
