/*
 * Reads and steers the traffic of one fake session, so that tests can state what was sent and what
 * the platform replies. SetUp has to join session, probe and SIP session before any helper is
 * used, as the helpers go through sip_. Sent, WaitSent and AnswersTo search the requests recorded
 * there, while Deliver and AnswerEach play the platform.
 */
#include "Signalling/Session/tests/ResourceSessionFixture.h"

#include <atomic>
#include <map>

namespace kvsokeltest {

std::string ElementText(const std::string& body, const std::string& name) {
    std::string open = "<" + name + ">";
    std::size_t begin = body.find(open);
    if (begin == std::string::npos) return std::string();
    begin += open.size();
    // Searching starts behind the opening tag, so only the first such element is read. A missing
    // end tag gives an empty text, as a missing element does.
    std::size_t end = body.find("</" + name + ">", begin);
    return end == std::string::npos ? std::string() : body.substr(begin, end - begin);
}

bool IsMessageOf(const FakeRequest& r, const std::string& cmdType) {
    return r.kind == "MESSAGE" && ElementText(r.body, "CmdType") == cmdType;
}

void ResourceSessionFixture::SetUp() {
    session_ = fake_.QuietSession();
    // A fatal failure in SetUp keeps the test body from running with a null session.
    ASSERT_NE(session_, nullptr);
    session_->SetNotifier(&probe_);
    sip_ = fake_.SipOf(session_);
}

std::vector<FakeRequest> ResourceSessionFixture::Sent(const std::string& cmdType) const {
    std::vector<FakeRequest> found;
    for (const FakeRequest& r : sip_->RequestsOf("MESSAGE")) {
        if (IsMessageOf(r, cmdType)) found.push_back(r);
    }
    return found;
}

FakeRequest ResourceSessionFixture::WaitSent(const std::string& cmdType, std::size_t count) const {
    FakeRequest found;
    EXPECT_TRUE(
        sip_->WaitForRequest([&cmdType](const FakeRequest& r) { return IsMessageOf(r, cmdType); },
                             kResourceDeadline, &found, count))
        << cmdType << " #" << count;
    return found;
}

int ResourceSessionFixture::Deliver(const std::string& body) {
    int tid = fake_.Sip().DeliverRequest(sip_, body);
    fake_.Sip().Drain();
    return tid;
}

std::vector<FakeRequest> ResourceSessionFixture::AnswersTo(long transaction) const {
    std::vector<FakeRequest> found;
    for (const FakeRequest& r : sip_->RequestsOf("ANSWER")) {
        if (r.target == transaction) found.push_back(r);
    }
    return found;
}

void ResourceSessionFixture::AnswerEach(const std::string& cmdType, std::function<int(int)> code) {
    // Shared, so that every copy of the responder function counts in the same map.
    auto seen = std::make_shared<std::map<std::string, int>>();
    FakeSipServer& server = fake_.Sip();
    server.SetResponder([&server, cmdType, code, seen](FakeSipSession& s, const FakeRequest& r) {
        std::shared_ptr<FakeSipSession> held = server.Session(s.GetSessionID());
        if (!held) return;
        // A REGISTER with expires 0, a logout, is left without an answer.
        if (r.kind == "REGISTER" && r.expires != 0) {
            server.DeliverRegisterAnswer(held, r.id, 0);
        } else if (r.kind == "MESSAGE" && ElementText(r.body, "CmdType") == "Keepalive") {
            // Keepalives are accepted before cmdType is looked at, so code is never asked about
            // them.
            server.DeliverAnswer(held, r.id, 0, r.body);
        } else if (IsMessageOf(r, cmdType)) {
            // Counting before the call makes the first message number 1.
            int answer = code(++(*seen)[cmdType]);
            if (answer != -2) server.DeliverAnswer(held, r.id, answer, r.body);
        }
    });
}

}  // namespace kvsokeltest
