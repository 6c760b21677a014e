#pragma once
// A signalling server of the library on the scripted SIP layer, with a probe notifier and
// time limits scaled down, so that a test drives sessions without a network and without
// waiting out real limits. By default the "platform" accepts every REGISTER and answers
// keepalives 200; other MESSAGEs stay unanswered until AnswerMessages (or a responder of the
// test's own, set on Sip()).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Signalling/Session/NetServerImpl.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SokelTime.h"
#include "Signalling/Session/tests/FakeSipLayer.h"
#include "Signalling/Session/tests/NetNotifierProbe.h"

namespace kvsokeltest {

// The scale of the fake's tests: 13 s become 130 ms, 32 s 320 ms, the keepalive interval
// 100 ms.
constexpr double kFakeTimeScale = 0.01;
// The client's own device id of the logged-in sessions (type code 202: not a device whose
// status notices share the keepalive's body).
constexpr const char* kClientDeviceId = "34020000002020000001";

class FakeSignalling {
public:
    explicit FakeSignalling(double scale = kFakeTimeScale);
    ~FakeSignalling();
    FakeSignalling(const FakeSignalling&) = delete;
    FakeSignalling& operator=(const FakeSignalling&) = delete;

    SOKEL_LIB::NetServerImpl& Server() { return *server_; }
    FakeSipServer& Sip() { return *sip_; }
    NetNotifierProbe& Notifier() { return notifier_; }

    // A session made by CreateSession, and its fake SIP session.
    SOKEL_LIB::NetSessionImpl* NewSession();
    std::shared_ptr<FakeSipSession> SipOf(SOKEL_LIB::NetSession* session);
    // A session logged in (its REGISTER answered 0): Online. Its first keepalive goes as soon
    // as it is online, and draws an SN.
    SOKEL_LIB::NetSessionImpl* OnlineSession();
    // The same with no keepalive due for hours, so that every SN it draws is a test's.
    SOKEL_LIB::NetSessionImpl* QuietSession();
    // Answers every REGISTER of the library with this result (0 accepts).
    void AnswerRegisters(int result);
    // Answers every MESSAGE of the library with this code, as the SIP layer reports it.
    void AnswerMessages(int code);

private:
    void LogIn(SOKEL_LIB::NetSessionImpl* session);

    SokelTime::ScopedScale scale_;
    FakeSipLayer layer_;
    NetNotifierProbe notifier_;
    SOKEL_LIB::NetServerImpl* server_ = nullptr;
    long serverId_ = -1;  // a test may destroy the server itself
    std::shared_ptr<FakeSipServer> sip_;
    int registerResult_ = 0;          // both read and written on the fake's listen thread
    std::optional<int> messageCode_;  // empty: not answered
};

}  // namespace kvsokeltest
