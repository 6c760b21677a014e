#pragma once
// A logged-in session on the scripted SIP layer whose notifier is a ResourceProbe, with the
// helpers the tests of queries, answers and media calls share. It sends no keepalive: every
// SN it draws is one of the test's requests.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Signalling/Session/tests/FakeSignalling.h"
#include "Signalling/Session/tests/ResourceProbe.h"

namespace kvsokeltest {

constexpr auto kResourceDeadline = std::chrono::seconds(10);
// The scaled time in which nothing more may come: several collection limits.
constexpr auto kQuietTime = std::chrono::milliseconds(600);
// The client's own id with the camera type code, as camera and department queries name it.
constexpr const char* kClientCameraId = "34020000001310000001";

// The text between <name> and </name>; empty when the body lacks the element.
std::string ElementText(const std::string& body, const std::string& name);
bool IsMessageOf(const FakeRequest& r, const std::string& cmdType);

class ResourceSessionFixture : public ::testing::Test {
protected:
    explicit ResourceSessionFixture(double scale = kFakeTimeScale) : fake_(scale) {}
    void SetUp() override;

    // The MESSAGEs of that CmdType the session sent so far, in order.
    std::vector<FakeRequest> Sent(const std::string& cmdType) const;
    // Waits for the count-th MESSAGE of that CmdType.
    FakeRequest WaitSent(const std::string& cmdType, std::size_t count = 1) const;
    // A peer's MESSAGE, delivered (and answered by the library) before this returns.
    int Deliver(const std::string& body);
    // The library's answers (ANSWER requests) to the peer's MESSAGE of this transaction.
    std::vector<FakeRequest> AnswersTo(long transaction) const;
    // Answers each MESSAGE of the library with the code the function gives for it (its
    // position among the MESSAGEs of its CmdType, from 1); -2 leaves it unanswered.
    void AnswerEach(const std::string& cmdType, std::function<int(int)> code);

    // Declared first: it outlives the sessions that call it.
    ResourceProbe probe_;
    FakeSignalling fake_;
    SOKEL_LIB::NetSessionImpl* session_ = nullptr;
    std::shared_ptr<FakeSipSession> sip_;
};

}  // namespace kvsokeltest
