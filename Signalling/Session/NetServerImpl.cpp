/*
 * Runs one signalling server on top of the SIP server with the same identifier: Start, Stop,
 * GetState and CreateSession look that server up on each call and fail with -1 or null once it is
 * gone. Sessions live in one table as shared pointers under tableLock_. Joining threads and
 * calling the notifier happen after that lock is released, because both can lead back into the
 * table.
 */
#include "Signalling/Session/NetServerImpl.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "Platform/Win/DebugOutput.h"
#include "Signalling/Session/INetNotifier.h"
#include "Signalling/Session/SipLayer/ISipLayer.h"
#include "Signalling/Session/ISipNotifier.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SipLayer/SipServer.h"
#include "Signalling/Session/SipLayer/SipSession.h"
#include "Signalling/Session/SokelTime.h"

namespace SOKEL_LIB {
namespace {

// The check thread sleeps until the first peer could fall silent, and looks again at least
// this often for peers that came online meanwhile.
constexpr uint32_t kMaxCheckPauseMs = 1000;

}  // namespace

NetServerImpl::NetServerImpl() = default;

// The check thread walks the table, so it ends first, and the sessions go while their SIP server
// still exists. An identifier of -1 means that none was set and nothing is to be destroyed.
NetServerImpl::~NetServerImpl() {
    SetStop(true);
    JoinCheckThread();
    DestroyAllSessions();
    if (serverId_.load() != -1) CurrentSipLayer().DestroyServer(serverId_.load());
}

void NetServerImpl::SetSipNotifier(std::unique_ptr<ISipNotifier> notifier) {
    sipNotifier_ = std::move(notifier);
}

long NetServerImpl::Start() {
    std::shared_ptr<SipServer> sip = CurrentSipLayer().GetServer(serverId_.load());
    if (!sip) return -1;
    {
        std::lock_guard<std::mutex> guard(runLock_);
        // A server stopped before starts a working check thread again.
        SetStop(true);
        // A second Start without a Stop finds the old thread still joinable, and assigning over it
        // would terminate the process. With the flag not raised first, this join would wait on an
        // endless loop.
        if (checkThread_.joinable()) checkThread_.join();
        SetStop(false);
        checkThread_ = std::thread(&NetServerImpl::CheckThread, this);
    }
    return sip->Start();
}

long NetServerImpl::Stop() {
    std::shared_ptr<SipServer> sip = CurrentSipLayer().GetServer(serverId_.load());
    if (!sip) return -1;
    SetStop(true);
    JoinCheckThread();
    return sip->Stop();
}

// The flag changes under checkLock_ so that it cannot slip in between the check thread's test of
// it and its sleep, where the wake-up would be lost.
void NetServerImpl::SetStop(bool stop) {
    {
        std::lock_guard<std::mutex> guard(checkLock_);
        stop_.store(stop);
    }
    checkWake_.notify_all();
}

void NetServerImpl::JoinCheckThread() {
    std::lock_guard<std::mutex> guard(runLock_);
    // Stop may be called from onException, which runs on the check thread. A thread cannot join
    // itself, so it is left to end its loop after the callback returns.
    if (checkThread_.joinable() && checkThread_.get_id() != std::this_thread::get_id()) {
        checkThread_.join();
    }
}

long NetServerImpl::GetState() {
    std::shared_ptr<SipServer> sip = CurrentSipLayer().GetServer(serverId_.load());
    return sip ? sip->GetState() : -1;
}

void NetServerImpl::SetNotifier(INetNotifier* notifier) {
    if (notifier != nullptr) notifier_.store(notifier);
}

NetSession* NetServerImpl::CreateSession() {
    std::shared_ptr<SipServer> sip = CurrentSipLayer().GetServer(serverId_.load());
    if (!sip) return nullptr;
    long serverId = sip->GetServerID();
    std::shared_ptr<SipSession> sipSession = sip->CreateSession();
    if (!sipSession) return nullptr;
    long sessionId = sipSession->GetSessionID();
    std::shared_ptr<NetSessionImpl> session = NetSessionImpl::Create(serverId, sessionId);
    // Set before the session enters the table, so that a lookup from another thread finds it with
    // its notifier. The table keeps the returned plain pointer valid until the session is
    // destroyed.
    session->SetNotifier(notifier_.load());
    std::lock_guard<std::mutex> guard(tableLock_);
    sessions_[sessionId] = session;
    return session.get();
}

NetSession* NetServerImpl::GetSession(long id) { return FindSession(id).get(); }

std::shared_ptr<NetSessionImpl> NetServerImpl::FindSession(long id) {
    std::lock_guard<std::mutex> guard(tableLock_);
    auto it = sessions_.find(id);
    return it == sessions_.end() ? nullptr : it->second;
}

long NetServerImpl::AddSession(long id, std::shared_ptr<NetSessionImpl> session) {
    std::lock_guard<std::mutex> guard(tableLock_);
    sessions_.emplace(id, std::move(session));
    return 0;
}

long NetServerImpl::DestroySession(long id) {
    std::shared_ptr<NetSessionImpl> session;
    {
        std::lock_guard<std::mutex> guard(tableLock_);
        auto it = sessions_.find(id);
        if (it == sessions_.end()) return -1;
        session = std::move(it->second);
        sessions_.erase(it);
    }
    // Outside the table lock: the session's threads may be in a callback that looks a
    // session up. A handler that still holds the session deletes it when it returns.
    session->StopThreadGroup();
    return 0;
}

void NetServerImpl::DestroyAllSessions() {
    std::map<long, std::shared_ptr<NetSessionImpl>> sessions;
    {
        std::lock_guard<std::mutex> guard(tableLock_);
        sessions.swap(sessions_);
    }
    for (auto& entry : sessions) entry.second->StopThreadGroup();
}

void NetServerImpl::SetPeerPassword(std::string password) {
    std::lock_guard<std::mutex> guard(settingsLock_);
    peerPassword_ = std::move(password);
}

void NetServerImpl::SetPeerPasswordLookup(PeerPasswordLookup lookup) {
    std::lock_guard<std::mutex> guard(settingsLock_);
    peerPasswordLookup_ = std::move(lookup);
}

bool NetServerImpl::ExpectedPeerPassword(const std::string& peerId, std::string* password) {
    PeerPasswordLookup lookup;
    {
        std::lock_guard<std::mutex> guard(settingsLock_);
        // Without a lookup function every peer id is accepted with the one common password. A
        // lookup function replaces that password entirely; it runs as a copy outside the lock, so
        // it may call the setters.
        if (!peerPasswordLookup_) {
            *password = peerPassword_;
            return true;
        }
        lookup = peerPasswordLookup_;
    }
    return lookup(peerId, password);
}

void NetServerImpl::CheckThread() {
    while (!stop_.load()) {
        std::vector<std::shared_ptr<NetSessionImpl>> lost;
        uint32_t silence = SokelTime::ScaledMs(kPeerSilenceMs);
        uint32_t pause = std::min(kMaxCheckPauseMs, silence);
        {
            std::lock_guard<std::mutex> guard(tableLock_);
            for (auto& entry : sessions_) {
                NetSessionImpl& s = *entry.second;
                if (s.IsInitiatedHere() || s.GetState() != kOnline) continue;
                uint32_t since = SokelTime::Since(s.GetLastKeepalive());
                if (since <= silence) {
                    // A peer counts as lost from silence + 1 ms on. With a limit of, say, 3000 ms
                    // and 2800 ms gone, the pause is min(1000, 201) = 201 ms. The subtraction
                    // cannot wrap, as since is at most silence here.
                    pause = std::min(pause, silence - since + 1);
                    continue;
                }
                // Once per stay in Online: whoever moves it on first reports it.
                if (s.ChangeState(kOnline, kLost)) lost.push_back(entry.second);
            }
        }
        // Reported without tableLock_, since a receiver may look up or destroy sessions. The
        // entries of lost keep each session alive through its callback even then.
        INetNotifier* notifier = notifier_.load();
        for (auto& session : lost) {
            if (notifier != nullptr) notifier->onException(session.get(), kExceptionLost);
        }
        std::unique_lock<std::mutex> lock(checkLock_);
        checkWake_.wait_for(lock, std::chrono::milliseconds(pause), [this] { return stop_.load(); });
    }
}

}  // namespace SOKEL_LIB
