/*
 * Runs one listening server: its thread waits for events of the SIP stack, hands each to a handler
 * and frees it, so handlers and replacement notices run one after another. Sessions are kept in a
 * map by id; a peer's login enters it pending and is completed by AcceptLogin, which also queues a
 * notice for each session it replaces. Start and Stop may alternate, whereas Shutdown is final,
 * empties the tables and closes the stack. Lifecycle, sessions, replacements and settings have a
 * lock each; the state, the thread id and the notifier are atomics.
 */
#include "Signalling/Session/SipLayer/SipServiceImpl.h"

#include <cstring>
#include <sstream>
#include <vector>

#include "Platform/SipStack/eXosip2.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Session/SipLayer/INotifier.h"
#include "Signalling/Session/SipLayer/SipCallHandlers.h"
#include "Signalling/Session/SipLayer/SipCapabilityHandlers.h"
#include "Signalling/Session/SipLayer/SipContext.h"
#include "Signalling/Session/SipLayer/SipLayerLog.h"
#include "Signalling/Session/SipLayer/SipLayerResults.h"
#include "Signalling/Session/SipLayer/SipMessageHandlers.h"
#include "Signalling/Session/SipLayer/SipMessageReaders.h"
#include "Signalling/Session/SipLayer/SipRegisterHandlers.h"
#include "Signalling/Session/SipLayer/SipTextHelpers.h"

namespace {

// One sequence for every server of the process: ids are never reused while it lives.
std::atomic<long> nextSessionId{1};

// Only the low eight bits are kept: a part read as 300 becomes 44.
unsigned char Byte(const std::string& text) {
    return static_cast<unsigned char>(TextToInt(text.c_str()) & 0xff);
}

// A part is read only when a '.' follows it, except the fourth.
void ParseMask(const char* text, unsigned char mask[4]) {
    // Null counts as empty and, like other text without a dot, gives 255, 255, 255, 0. Parts that
    // are not read stay 0: "255.255" yields 255, 0, 0, 0, because no dot follows its second part.
    std::string s = text != nullptr ? text : "";
    std::memset(mask, 0, 4);
    size_t first = s.find('.');
    if (first == std::string::npos) {
        const unsigned char whole[4] = {255, 255, 255, 0};
        std::memcpy(mask, whole, 4);
        return;
    }
    mask[0] = Byte(s.substr(0, first));
    size_t second = s.find('.', first + 1);
    if (second == std::string::npos) return;
    mask[1] = Byte(s.substr(first + 1, second - first - 1));
    size_t third = s.find('.', second + 1);
    if (third == std::string::npos) return;
    mask[2] = Byte(s.substr(second + 1, third - second - 1));
    mask[3] = Byte(s.substr(third + 1));
}

// false when a first '.' is not followed by a second and a third.
bool SplitAddress(const std::string& s, unsigned char bytes[4]) {
    std::memset(bytes, 0, 4);
    size_t first = s.find('.');
    // Text without a dot, empty text included, passes as four zero bytes.
    if (first == std::string::npos) return true;
    size_t second = s.find('.', first + 1);
    // third takes over npos from second, so the single test below catches either missing dot
    // before the substr arithmetic uses them.
    size_t third = second == std::string::npos ? second : s.find('.', second + 1);
    if (third == std::string::npos) return false;
    bytes[0] = Byte(s.substr(0, first));
    bytes[1] = Byte(s.substr(first + 1, second - first - 1));
    bytes[2] = Byte(s.substr(second + 1, third - second - 1));
    bytes[3] = Byte(s.substr(third + 1));
    return true;
}

}  // namespace

// Members are initialised in the order the class declares them, and context_ is built from name_,
// so name_ must stay declared ahead of it.
SipServiceImpl::SipServiceImpl(const char* name, eXosip_t* context, long serverId,
                               const char* localIp, int port, const char* mask)
    : port_(port),
      serverId_(serverId),
      name_(name != nullptr ? name : ""),
      context_(std::make_shared<SipContext>(context, serverId, name_,
                                            localIp != nullptr ? localIp : "", port)) {
    // strncpy writes no terminator when the text fills the space given to it; the zeroed last byte
    // provides it. Sixteen bytes hold the longest dotted IPv4 text, 15 characters, and longer text
    // is cut.
    std::memset(localIp_, 0, sizeof(localIp_));
    if (localIp != nullptr) std::strncpy(localIp_, localIp, sizeof(localIp_) - 1);
    ParseMask(mask, mask_);
}

// The last reference has to be let go on another thread than the listen thread: there Shutdown
// does nothing, and destroying a std::thread that is still joinable ends the process.
SipServiceImpl::~SipServiceImpl() { Shutdown(); }

// A default thread id matches no running thread, so this is false for every caller while the
// server is stopped.
bool SipServiceImpl::OnListenThread() const {
    return std::this_thread::get_id() == listenThreadId_.load();
}

long SipServiceImpl::Start() {
    if (OnListenThread()) return kSipRefused;
    std::lock_guard<std::mutex> guard(lifecycleLock_);
    if (shutDown_ || state_.load() == kListening) return kSipRefused;
    // Set before the thread exists, because EventThread leaves its loop as soon as it reads
    // kStopped.
    state_ = kListening;
    listenThread_ = std::thread(&SipServiceImpl::EventThread, this);
    // The new thread stores the same id itself, so the order of the two writes does not matter.
    // lifecycleLock_ keeps the reset in StopListening behind this one.
    listenThreadId_ = listenThread_.get_id();
    std::ostringstream text;
    text << "SipServer监听线程启动，线程ID：" << listenThread_.get_id() << "，监听地址："
         << localIp_ << "，端口：" << port_;
    SipLayerLog::Write(SipLayerLog::kInfo, text.str());
    return 0;
}

// The order counts: the state changes first, then the wait is woken, then the thread is joined. A
// wake before the change could let the loop start another wait, and the join would last up to
// kEventWaitSeconds.
void SipServiceImpl::StopListening() {
    state_ = kStopped;
    context_->WakeEventWaiter();
    listenThread_.join();
    // The joined thread object can take a new thread and the context stays open, so Start may
    // follow a Stop.
    listenThreadId_ = std::thread::id();
    std::ostringstream text;
    text << "SipServer停止监听，监听地址：" << localIp_ << "，端口：" << port_;
    SipLayerLog::Write(SipLayerLog::kInfo, text.str());
}

long SipServiceImpl::Stop() {
    // Asked before taking the lock: Stop holds lifecycleLock_ while it joins, so a listen thread
    // waiting for that lock here would never end, nor would the join.
    if (OnListenThread()) return kSipRefused;
    std::lock_guard<std::mutex> guard(lifecycleLock_);
    if (state_.load() != kListening) return kSipRefused;
    StopListening();
    return 0;
}

bool SipServiceImpl::Shutdown() {
    if (OnListenThread()) return false;
    {
        std::lock_guard<std::mutex> guard(lifecycleLock_);
        if (shutDown_) return true;
        // Never cleared again, and from here on Start refuses.
        shutDown_ = true;
        if (state_.load() == kListening) StopListening();
    }
    // The table is swapped out under the lock and emptied after it, so that session destructors
    // run without sessionsLock_. A session held elsewhere lives on, but can no longer be found.
    std::map<long, std::shared_ptr<SipSessionImpl>> sessions;
    {
        std::lock_guard<std::mutex> guard(sessionsLock_);
        sessions.swap(sessions_);
    }
    sessions.clear();
    {
        std::lock_guard<std::mutex> guard(replacementsLock_);
        replacements_.clear();
    }
    // Comes after the listen thread has ended, since EventThread works on the raw context without
    // holding a lock on it.
    context_->Close();
    return true;
}

void SipServiceImpl::SetNotifier(INotifier* notifier) { notifier_ = notifier; }

INotifier* SipServiceImpl::GetNotifier() { return notifier_.load(); }

std::shared_ptr<SipSessionImpl> SipServiceImpl::AddSession(
    std::shared_ptr<SipSessionImpl> session) {
    {
        std::lock_guard<std::mutex> guard(lifecycleLock_);
        if (shutDown_) return nullptr;
    }
    std::lock_guard<std::mutex> guard(sessionsLock_);
    sessions_[session->GetSessionID()] = session;
    return session;
}

std::shared_ptr<SipSession> SipServiceImpl::CreateSession() {
    // The session shares the context but gets only a weak link to the server, so that the two do
    // not keep each other alive. weak_from_this needs a server that is itself held by a
    // shared_ptr.
    return AddSession(
        std::make_shared<SipSessionImpl>(nextSessionId.fetch_add(1), context_, weak_from_this()));
}

std::shared_ptr<SipSessionImpl> SipServiceImpl::CreateLoginSession(
    SipSessionImpl::PendingLogin login) {
    auto session =
        std::make_shared<SipSessionImpl>(nextSessionId.fetch_add(1), context_, weak_from_this());
    // Done before AddSession puts the session into the table; otherwise a lookup could meet it
    // while it is not yet marked as pending.
    session->BeginLogin(std::move(login));
    return AddSession(std::move(session));
}

long SipServiceImpl::DestroySession(long sessionId) {
    // Locals are destroyed in reverse order, so this must stay declared ahead of the guard: the
    // lock is then released before the session's destructor can run.
    std::shared_ptr<SipSessionImpl> session;  // let go outside the lock
    std::lock_guard<std::mutex> guard(sessionsLock_);
    auto it = sessions_.find(sessionId);
    if (it == sessions_.end()) return kSipRefused;
    session = std::move(it->second);
    sessions_.erase(it);
    return 0;
}

std::shared_ptr<SipSession> SipServiceImpl::GetSession(long sessionId) {
    return SessionById(sessionId);
}

std::shared_ptr<SipSessionImpl> SipServiceImpl::SessionById(long sessionId) {
    std::lock_guard<std::mutex> guard(sessionsLock_);
    auto it = sessions_.find(sessionId);
    return it == sessions_.end() ? nullptr : it->second;
}

std::shared_ptr<SipSessionImpl> SipServiceImpl::ListedSession(const std::string& ip, int port) {
    std::lock_guard<std::mutex> guard(sessionsLock_);
    // The map is ordered by id and ids only rise, so the oldest matching session wins. The address
    // is compared as text.
    for (const auto& entry : sessions_) {
        const SipSessionImpl& s = *entry.second;
        if (s.IsListed() && s.GetRemoteNatIP() == ip && s.GetRemoteNatPort() == port) {
            return entry.second;
        }
    }
    return nullptr;
}

std::shared_ptr<SipSession> SipServiceImpl::FindSessionByAddress(std::string ip, int port) {
    return ListedSession(ip, port);
}

std::shared_ptr<SipSession> SipServiceImpl::FindSessionByUser(std::string user, std::string ip,
                                                              int port) {
    std::lock_guard<std::mutex> guard(sessionsLock_);
    for (const auto& entry : sessions_) {
        const SipSessionImpl& s = *entry.second;
        // Skips only logins still pending. Unlike ListedSession it does not ask for IsListed, so
        // being marked replaced does not by itself rule a session out.
        if (!s.IsLoginPending() && s.GetRemoteUser() == user && s.GetRemoteNatIP() == ip &&
            s.GetRemoteNatPort() == port) {
            return entry.second;
        }
    }
    return nullptr;
}

std::shared_ptr<SipSessionImpl> SipServiceImpl::SessionByRegistration(int registrationId) {
    std::lock_guard<std::mutex> guard(sessionsLock_);
    for (const auto& entry : sessions_) {
        if (entry.second->GetRegistrationId() == registrationId) return entry.second;
    }
    return nullptr;
}

// Marks the old sessions and completes the new one under a single hold of sessionsLock_, so
// ListedSession, which takes the same lock, sees the table before or after the change but not
// halfway. Replaced sessions are marked, not removed: they stay in the table until DestroySession
// or Shutdown.
void SipServiceImpl::AcceptLogin(const std::shared_ptr<SipSessionImpl>& session,
                                 const SipSessionImpl::PendingLogin& login) {
    std::vector<std::shared_ptr<SipSessionImpl>> replaced;
    {
        std::lock_guard<std::mutex> guard(sessionsLock_);
        std::string ip = session->GetRemoteNatIP();
        int port = session->GetRemoteNatPort();
        for (const auto& entry : sessions_) {
            SipSessionImpl& s = *entry.second;
            if (entry.second == session || !s.IsListed() || s.GetRemoteNatIP() != ip ||
                s.GetRemoteNatPort() != port) {
                continue;
            }
            s.SetReplaced(true);
            replaced.push_back(entry.second);
        }
        session->CompleteLogin();
    }
    if (replaced.empty()) return;
    {
        std::lock_guard<std::mutex> guard(replacementsLock_);
        // Each notice pairs an old session with the data of the new login. Its pointer keeps the
        // old session alive until delivery, even if DestroySession comes first.
        for (auto& old : replaced) replacements_.push_back(Replacement{std::move(old), login});
    }
    // Without this the notices could sit until the current wait times out, up to
    // kEventWaitSeconds.
    context_->WakeEventWaiter();
}

void SipServiceImpl::DeliverReplacements() {
    std::deque<Replacement> due;
    {
        std::lock_guard<std::mutex> guard(replacementsLock_);
        // Taking the whole queue leaves the lock free during the calls below, so a notifier that
        // ends up in AcceptLogin can queue more. Those go out in the next round.
        due.swap(replacements_);
    }
    INotifier* notifier = GetNotifier();
    // The notices have already left the queue: with no notifier set they are dropped, not kept for
    // later.
    if (notifier == nullptr) return;
    for (const Replacement& r : due) {
        notifier->onRegister(r.session.get(), r.login.transactionId, 0, r.login.expires,
                             r.login.user.c_str(), r.login.response.c_str(), kSipRepeatedLogin, 0);
    }
}

void SipServiceImpl::SetDefaultRegisterPassword(const std::string& password) {
    std::lock_guard<std::mutex> guard(settingsLock_);
    defaultRegisterPassword_ = password;
}

std::string SipServiceImpl::DefaultRegisterPassword() const {
    // Copied under the lock, as AnswerChallenge reads the password on the listen thread while
    // another thread may be setting it.
    std::lock_guard<std::mutex> guard(settingsLock_);
    return defaultRegisterPassword_;
}

bool SipServiceImpl::IsSameSubnet(std::string ip) const {
    unsigned char local[4];
    unsigned char other[4];
    // An address that cannot be split counts as outside the subnet.
    if (!SplitAddress(localIp_, local) || !SplitAddress(ip, other)) return false;
    for (int i = 0; i < 4; ++i) {
        // With a mask byte of 240 and a local byte of 18, the other byte 29 matches, as both give
        // 16, while 35 gives 32 and does not. A mask byte of 0 accepts any value.
        if ((local[i] & mask_[i]) != (other[i] & mask_[i])) return false;
    }
    return true;
}

void SipServiceImpl::EventThread() {
    // Before any handler runs, so that a notifier calling Stop is refused at once.
    listenThreadId_ = std::this_thread::get_id();
    // Used without SipContext::Lock, because a lock held here would last through the whole wait.
    eXosip_t* context = context_->Raw();
    if (context == nullptr) return;
    while (state_.load() != kStopped) {
        // Runs ahead of each wait, so notices queued by a handler during Dispatch go out before
        // the thread sleeps again. For those queued during the wait AcceptLogin wakes it.
        DeliverReplacements();
        eXosip_event_t* event = eXosip_event_wait(context, kEventWaitSeconds, 0);
        // Null after a timeout or a bare wake; going round again rereads the state and the queue.
        if (event == nullptr) continue;
        Dispatch(event);
        // The event and its messages end here, so a handler must copy whatever it needs
        // afterwards.
        eXosip_event_free(event);
    }
    OutputDebugStringA("\r\nSipLayer--->线程执行函数退出.\r\n");
}

void SipServiceImpl::ReleaseCall(eXosip_event* event) {
    SipContext::Lock lock(*context_);
    context_->ReleaseReference(lock, event->cid);
}

void SipServiceImpl::Dispatch(eXosip_event* event) {
    switch (event->type) {
        case EXOSIP_REGISTRATION_SUCCESS:
            RegisterReposneHandle(event, *this, 200);
            return;
        case EXOSIP_REGISTRATION_FAILURE:
            // Without a response there is no status code to read, so kSipRefuseStatus fills the
            // parameter. RegisterReposneHandle recognises the silence by the null response, not by
            // this number.
            RegisterReposneHandle(
                event, *this,
                event->response != nullptr ? event->response->status_code : kSipRefuseStatus);
            return;
        case EXOSIP_CALL_INVITE:
            InviteRequestHandle(event, *this);
            return;
        case EXOSIP_CALL_ANSWERED:
            OutputDebugStringA("\r\nSokel--->Invite请求响应.\r\n");
            InviteResponseHandle(event, *this);
            return;
        // Failures of class 4xx and 5xx end an INVITE through the same handler.
        case EXOSIP_CALL_REQUESTFAILURE:
        case EXOSIP_CALL_SERVERFAILURE:
            OutputDebugStringA("\r\nSokel--->Invite请求失败.\r\n");
            InviteFailureHandle(event, *this);
            return;
        case EXOSIP_CALL_ACK:
            AckRequestHandle(event, *this);
            return;
        case EXOSIP_CALL_MESSAGE_NEW:
            CallMessageRequestHandle(event, *this);
            return;
        case EXOSIP_CALL_MESSAGE_ANSWERED:
            CallMessageResponseHandle(event, *this);
            return;
        case EXOSIP_CALL_CLOSED:
            OutputDebugStringA("\r\nSokel--->InviteBye请求.\r\n");
            ByeRequestHandle(event, *this);
            return;
        // Comes when the stack gives up its own record of the call, which is later than the BYE
        // above; the reference tied to the call id is therefore released here.
        case EXOSIP_CALL_RELEASED:
            OutputDebugStringA("\r\nSokel--->Invite回话释放.\r\n");
            ReleaseCall(event);
            return;
        case EXOSIP_MESSAGE_NEW:
            DispatchRequest(event);
            return;
        case EXOSIP_MESSAGE_ANSWERED:
        case EXOSIP_MESSAGE_REQUESTFAILURE:
            MessageResponseHandle(event, *this);
            return;
        // Other event types, provisional answers among them, get no handling beyond the free in
        // EventThread.
        default:
            return;
    }
}

void SipServiceImpl::DispatchRequest(eXosip_event* event) {
    if (IsRequestOf(event->request, "REGISTER")) {
        RegisterRequestHandle(event, *this);
        return;
    }
    // The three methods share one handler, which learns from the literal passed along which of
    // them it has.
    for (const char* method : {"NOTIFY", "DO", "MESSAGE"}) {
        if (IsRequestOf(event->request, method)) {
            MessageRequestHandle(method, event, *this);
            return;
        }
    }
    // Every request gets a final answer, so that the peer does not resend it for half a
    // minute.
    if (IsRequestOf(event->request, "OPTIONS")) {
        OptionsRequestHandle(event, *this);
    } else if (IsRequestOf(event->request, "SUBSCRIBE")) {
        SubscribeRequestHandle(event, *this);
    } else {
        // Takes whatever method none of the tests above matched, so a newly supported method needs
        // its own test before this branch.
        OtherRequestHandle(event, *this);
    }
}
