/*
 * Turns each call of the library into a FakeRequest and passes it to Record, which numbers it,
 * logs it, wakes waiting tests and hands it to the server's responder. Sends return the new id, to
 * which the peer's answer refers, and can be made to fail; answers, ACK and BYE return 0 whatever
 * FailSends has set. lock_ guards the log and the peer's scripted address and user.
 */
#include "Signalling/Session/tests/FakeSipSession.h"

#include <osipparser2/osip_port.h>

#include "Signalling/Session/tests/FakeSipServer.h"

namespace kvsokeltest {
namespace {

// Building a std::string from a null pointer is undefined, so null is logged as empty text.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

FakeSipSession::FakeSipSession(FakeSipServer& server, long sessionId)
    : server_(server), sessionId_(sessionId) {}

// Both sides use this one mapping, so a peer's response matches exactly when the passwords do:
// "abc" gives "digest:abc".
std::string FakeSipSession::DigestFor(const std::string& password) { return "digest:" + password; }

long FakeSipSession::Record(FakeRequest request, bool send) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        // A failed send leaves no trace: it takes no id, is not logged and does not reach the
        // responder.
        if (send && failSends_ != 0) return failSends_;
        // Drawn under the lock, so ids rise in the order of the log. NextId is a bare atomic and
        // takes no server lock.
        request.id = server_.NextId();
        requests_.push_back(request);
    }
    changed_.notify_all();
    // Called with lock_ released: OnRequest takes the server's lock, and FindSessionByUser takes
    // the two in the opposite order, so nesting them here could deadlock.
    server_.OnRequest(*this, request);
    return request.id;
}

long FakeSipSession::Register(const char* user, const char* serverIp, int serverPort,
                              const char* password, int expires, int) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        remoteIp_ = Text(serverIp);
        remotePort_ = serverPort;
    }
    FakeRequest r;
    r.kind = "REGISTER";
    r.user = Text(user);
    r.serverIp = Text(serverIp);
    r.serverPort = serverPort;
    r.password = Text(password);
    r.expires = expires;
    return Record(r, true);
}

long FakeSipSession::SendMessage(const char* method, const char* body, int) {
    // The method is only checked for null; the log names the kind MESSAGE whatever it says.
    if (method == nullptr || body == nullptr) return -1;
    FakeRequest r;
    r.kind = "MESSAGE";
    r.body = body;
    return Record(r, true);
}

long FakeSipSession::AnswerMessage(long transactionId, int refuse, const char* body, int) {
    FakeRequest r;
    r.kind = "ANSWER";
    // The transaction answered goes into target; id is the log entry's own number, so a search for
    // an answer must compare target.
    r.target = transactionId;
    r.refuse = refuse;
    r.body = Text(body);
    Record(r, false);
    return 0;
}

long FakeSipSession::Invite(const char* subject, const char* body, int, int) {
    if (body == nullptr) return -1;
    FakeRequest r;
    r.kind = "INVITE";
    r.subject = Text(subject);
    r.body = body;
    return Record(r, true);
}

long FakeSipSession::Ack(long callId, const char* body, int, int) {
    FakeRequest r;
    r.kind = "ACK";
    r.target = callId;
    r.body = Text(body);
    Record(r, false);
    return 0;
}

long FakeSipSession::Bye(long callId, int) {
    FakeRequest r;
    r.kind = "BYE";
    r.target = callId;
    Record(r, false);
    return 0;
}

long FakeSipSession::AnswerInvite(long callId, int refuse, const char* body, int) {
    FakeRequest r;
    r.kind = "ANSWERINVITE";
    r.target = callId;
    r.refuse = refuse;
    r.body = Text(body);
    Record(r, false);
    return 0;
}

long FakeSipSession::SendInfo(long callId, const char* body, int, int) {
    FakeRequest r;
    r.kind = "INFO";
    r.target = callId;
    // A null body is logged as empty here, whereas SendMessage and Invite refuse it.
    r.body = Text(body);
    return Record(r, true);
}

long FakeSipSession::SendCallMessage(long callId, const char* body, int, int) {
    FakeRequest r;
    r.kind = "CALLMESSAGE";
    r.target = callId;
    r.body = Text(body);
    return Record(r, true);
}

long FakeSipSession::AnswerCallRequest(long transactionId, int refuse, const char* body, int) {
    FakeRequest r;
    r.kind = "ANSWERCALL";
    r.target = transactionId;
    r.refuse = refuse;
    r.body = Text(body);
    Record(r, false);
    return 0;
}

char* FakeSipSession::CheckAuthorization(const char* password) {
    if (password == nullptr) return nullptr;
    // Allocated by osip, so it is to be released with osip_free.
    return osip_strdup(DigestFor(password).c_str());
}

std::string FakeSipSession::GetRemoteUser() const {
    std::lock_guard<std::mutex> guard(lock_);
    return remoteUser_;
}

bool FakeSipSession::IsBehindNat() const {
    std::lock_guard<std::mutex> guard(lock_);
    return !natIp_.empty();
}

std::string FakeSipSession::GetRemoteNatIP() const {
    std::lock_guard<std::mutex> guard(lock_);
    // Without a scripted NAT address this is the address given to Register, empty before that.
    return natIp_.empty() ? remoteIp_ : natIp_;
}

void FakeSipSession::SetBehindNat(std::string natIp) {
    std::lock_guard<std::mutex> guard(lock_);
    natIp_ = std::move(natIp);
}

std::string FakeSipSession::GetRemoteIP() const {
    std::lock_guard<std::mutex> guard(lock_);
    return remoteIp_;
}

int FakeSipSession::GetRemotePort() const {
    std::lock_guard<std::mutex> guard(lock_);
    return remotePort_;
}

long FakeSipSession::GetServerID() const { return server_.GetServerID(); }

void FakeSipSession::SetRemoteUser(std::string user) {
    std::lock_guard<std::mutex> guard(lock_);
    remoteUser_ = std::move(user);
}

void FakeSipSession::FailSends(long result) {
    std::lock_guard<std::mutex> guard(lock_);
    failSends_ = result;
}

std::vector<FakeRequest> FakeSipSession::Requests() const {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
}

std::vector<FakeRequest> FakeSipSession::RequestsOf(const std::string& kind) const {
    std::vector<FakeRequest> found;
    for (const FakeRequest& r : Requests()) {
        if (r.kind == kind) found.push_back(r);
    }
    return found;
}

// Each wake rescans the log from its start, so requests made before the call count too. With count
// 2, found receives the second match; on a timeout it is left untouched. A count of 0 is not met,
// since the first match already makes seen 1. match runs with lock_ held and must not call back
// into this session.
bool FakeSipSession::WaitForRequest(const Match& match, std::chrono::milliseconds deadline,
                                    FakeRequest* found, std::size_t count) const {
    std::unique_lock<std::mutex> lock(lock_);
    auto ready = [&] {
        std::size_t seen = 0;
        for (const FakeRequest& r : requests_) {
            if (!match(r)) continue;
            if (++seen == count) {
                if (found != nullptr) *found = r;
                return true;
            }
        }
        return false;
    };
    return changed_.wait_for(lock, deadline, ready);
}

}  // namespace kvsokeltest
