/*
 * Queues events as closures and runs them one by one on a single thread, which calls the library's
 * notifier. A request of the library comes in through OnRequest and is posted to the responder;
 * what the responder delivers in reply is queued behind it. lock_ guards the queue but is released
 * while an event runs, so an event may post, look up sessions or change the responder.
 */
#include "Signalling/Session/tests/FakeSipServer.h"

#include "Signalling/Session/SipLayer/INotifier.h"

namespace kvsokeltest {

// The thread may start at once; it is the last member declared, so the lock, queue and flags it
// uses are already constructed.
FakeSipServer::FakeSipServer(long serverId, std::string name)
    : serverId_(serverId), name_(std::move(name)), thread_(&FakeSipServer::EventThread, this) {}

FakeSipServer::~FakeSipServer() { Shutdown(); }

void FakeSipServer::Shutdown() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        quit_ = true;
    }
    changed_.notify_all();
    // A thread cannot join itself, so a call from an event only sets quit_. A repeated call, such
    // as the destructor's after an explicit Shutdown, finds nothing left to join.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

long FakeSipServer::Start() {
    if (listening_.exchange(true)) return -1;
    return 0;
}

long FakeSipServer::Stop() {
    // On the listen thread Drain would wait for busy_ to clear, which the very event calling Stop
    // keeps set.
    if (std::this_thread::get_id() == thread_.get_id()) return -1;
    if (!listening_.exchange(false)) return -1;
    Drain();
    return 0;
}

void FakeSipServer::SetNotifier(INotifier* notifier) { notifier_.store(notifier); }

INotifier* FakeSipServer::GetNotifier() { return notifier_.load(); }

std::shared_ptr<SipSession> FakeSipServer::CreateSession() {
    auto session = std::make_shared<FakeSipSession>(*this, nextSession_.fetch_add(1));
    std::lock_guard<std::mutex> guard(lock_);
    sessions_[session->GetSessionID()] = session;
    return session;
}

long FakeSipServer::DestroySession(long sessionId) {
    // Declared before the guard, so it is destroyed after it: if this is the last reference, the
    // session dies with the lock already released.
    std::shared_ptr<FakeSipSession> session;
    std::lock_guard<std::mutex> guard(lock_);
    auto it = sessions_.find(sessionId);
    if (it == sessions_.end()) return -1;
    session = std::move(it->second);
    sessions_.erase(it);
    return 0;
}

std::shared_ptr<SipSession> FakeSipServer::GetSession(long sessionId) { return Session(sessionId); }

std::shared_ptr<FakeSipSession> FakeSipServer::Session(long sessionId) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = sessions_.find(sessionId);
    return it == sessions_.end() ? nullptr : it->second;
}

std::shared_ptr<SipSession> FakeSipServer::FindSessionByAddress(std::string, int) {
    return nullptr;
}

// Matches by user alone and ignores the address. The map is walked in id order, so of two sessions
// with one user the older is returned. The session's lock is taken here inside the server's; code
// holding a session's lock must therefore not ask for the server's.
std::shared_ptr<SipSession> FakeSipServer::FindSessionByUser(std::string user, std::string, int) {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto& entry : sessions_) {
        if (entry.second->GetRemoteUser() == user) return entry.second;
    }
    return nullptr;
}

void FakeSipServer::SetResponder(Responder responder) {
    std::lock_guard<std::mutex> guard(lock_);
    responder_ = std::move(responder);
}

void FakeSipServer::OnRequest(FakeSipSession& session, const FakeRequest& request) {
    Responder responder;
    {
        std::lock_guard<std::mutex> guard(lock_);
        responder = responder_;
    }
    if (!responder) return;
    // Turns the reference into shared ownership, so that the session lives until the event has
    // run. A session already destroyed gets no response.
    std::shared_ptr<FakeSipSession> held = Session(session.GetSessionID());
    if (!held) return;
    Post([responder, held, request] { responder(*held, request); });
}

void FakeSipServer::Post(std::function<void()> event) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        events_.push_back(std::move(event));
    }
    // Both the listen thread and callers of Drain wait on this condition, so waking just one could
    // wake the wrong one.
    changed_.notify_all();
}

void FakeSipServer::Drain() {
    std::unique_lock<std::mutex> lock(lock_);
    // An event leaves the queue before it runs, so an empty queue alone does not mean that it was
    // delivered. After Shutdown has set quit_ the wait ends at once.
    changed_.wait(lock, [&] { return (events_.empty() && !busy_) || quit_; });
}

void FakeSipServer::EventThread() {
    std::unique_lock<std::mutex> lock(lock_);
    while (true) {
        changed_.wait(lock, [&] { return !events_.empty() || quit_; });
        // Tests the queue and not quit_, so that events still queued at Shutdown are run before
        // the thread ends.
        if (events_.empty()) break;
        std::function<void()> event = std::move(events_.front());
        events_.pop_front();
        busy_ = true;
        lock.unlock();
        event();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
    busy_ = false;
    changed_.notify_all();
}

int FakeSipServer::DeliverRequest(const std::shared_ptr<FakeSipSession>& session,
                                  const std::string& body) {
    // Drawn on the caller's thread, so the test knows the id before the handler runs and can look
    // up the answer by it.
    int tid = static_cast<int>(NextId());
    Post([this, session, body, tid] {
        // Read when the event runs, not when it is posted: a notifier removed in between is not
        // called.
        if (INotifier* n = notifier_.load()) {
            n->onMessage(session.get(), tid, "MESSAGE", 0, 0, body.c_str(),
                         static_cast<int>(body.size()));
        }
    });
    return tid;
}

void FakeSipServer::DeliverAnswer(const std::shared_ptr<FakeSipSession>& session, long transaction,
                                  int code, const std::string& body) {
    Post([this, session, transaction, code, body] {
        if (INotifier* n = notifier_.load()) {
            n->onMessage(session.get(), static_cast<int>(transaction), "MESSAGE", 1, code,
                         body.c_str(), static_cast<int>(body.size()));
        }
    });
}

void FakeSipServer::DeliverRegisterAnswer(const std::shared_ptr<FakeSipSession>& session,
                                          long registration, int result) {
    Post([this, session, registration, result] {
        if (INotifier* n = notifier_.load()) {
            n->onRegister(session.get(), static_cast<int>(registration), 1, 0, nullptr, nullptr,
                          result, 0);
        }
    });
}

std::shared_ptr<FakeSipSession> FakeSipServer::PeerRegister(const std::string& user,
                                                            const std::string& response,
                                                            int expires) {
    auto session = std::static_pointer_cast<FakeSipSession>(CreateSession());
    // Set before the REGISTER is posted, so the handler already finds the user. The login is only
    // queued on return; Drain before relying on it.
    session->SetRemoteUser(user);
    DeliverRegister(session, user, response, expires, 0);
    return session;
}

void FakeSipServer::DeliverRegister(const std::shared_ptr<FakeSipSession>& session,
                                    const std::string& user, const std::string& response,
                                    int expires, int result) {
    int tid = static_cast<int>(NextId());
    Post([this, session, user, response, expires, result, tid] {
        if (INotifier* n = notifier_.load()) {
            n->onRegister(session.get(), tid, 0, expires, user.c_str(), response.c_str(), result,
                          0);
        }
    });
}

}  // namespace kvsokeltest
