/*
 * Holds the one shared net interface and sends logins, password changes and privilege queries
 * through it. Each request takes its own shared pointer from Net() and runs without netLock_, so
 * an interface that is replaced or destroyed meanwhile lives until the last call using it returns.
 * Successful logins leave their handles under identityLock_, and ExceptionKind compares later
 * handles with them. CreateServer must succeed first; until then Net() is null and the requests
 * that need it return -1.
 */
#include "Business/RemoteSvrManager.h"

#include <cstring>

// The factory is kept by reference and must outlive this object. Both query managers get the same
// clock, by which they time out their requests.
RemoteSvrManager::RemoteSvrManager(INetEventSink& sink, INetInterfaceFactory& factory, Clock clock)
    : factory_(factory), notifier_(sink), recordFiles_(clock), recordMarks_(clock) {}

RemoteSvrManager::~RemoteSvrManager() { DestroyServer(); }

long RemoteSvrManager::CreateServer(int protocol, int mediaPort, const char* localIp,
                                    int reserved) {
    // Preset so that a factory that returns null without writing a code still yields a failure.
    long err = -1;
    std::unique_ptr<INetInterface> created =
        factory_.CreateInterface(protocol, mediaPort, localIp, reserved, &err);
    if (!created) return err;
    std::shared_ptr<INetInterface> fresh(std::move(created));
    std::shared_ptr<INetInterface> earlier;
    {
        // Only the pointer swap needs netLock_. The notifier calls and the release of the old
        // interface come after it, so they do not hold up Net() on other threads.
        std::lock_guard<std::mutex> guard(netLock_);
        earlier = std::move(net_);
        net_ = fresh;
    }
    // The old interface is detached before the new one is attached, so notifier_ is not installed
    // in both at once.
    if (earlier) earlier->SetIFNotifier(nullptr);
    earlier.reset();
    fresh->SetIFNotifier(&notifier_);
    return 0;
}

long RemoteSvrManager::DestroyServer() {
    std::shared_ptr<INetInterface> earlier;
    {
        std::lock_guard<std::mutex> guard(netLock_);
        // Moving the pointer out leaves net_ null, so a second call, such as the destructor's
        // after an explicit one, finds nothing to detach.
        earlier = std::move(net_);
    }
    if (earlier) earlier->SetIFNotifier(nullptr);
    return 0;
}

std::shared_ptr<INetInterface> RemoteSvrManager::Net() const {
    std::lock_guard<std::mutex> guard(netLock_);
    return net_;
}

long RemoteSvrManager::Login(const char* serverIp, int port, const char* userName,
                             const char* password) {
    auto net = Net();
    if (!net) return kErrNoNetInterface;
    long result = net->Login(serverIp, port, userName, password, 0);
    // A failed login leaves the stored identity, handle and flag of an earlier one untouched. Zero
    // counts as success.
    if (result < 0) return result;
    std::lock_guard<std::mutex> guard(identityLock_);
    userName_ = userName ? userName : "";
    password_ = password ? password : "";
    loginHandle_ = result;
    loggedIn_ = true;
    return result;
}

long RemoteSvrManager::Logout() {
    auto net = Net();
    if (!net) return kErrNoNetInterface;
    long result = net->Logout();
    // The flag falls whatever the net call returned. The name, password and handle stay stored, so
    // GetMyUserName still answers after a logout.
    std::lock_guard<std::mutex> guard(identityLock_);
    loggedIn_ = false;
    return result;
}

long RemoteSvrManager::LoginAlarm(const char* serverIp, int port, const char* userName,
                                  const char* password) {
    auto net = Net();
    if (!net) return kErrNoNetInterface;
    long result = net->LoginAlarmSvr(serverIp, port, userName, password, 0);
    // The name and password of this login are not stored; GetMyUserName keeps giving those of the
    // platform login.
    if (result >= 0) {
        std::lock_guard<std::mutex> guard(identityLock_);
        alarmLoginHandle_ = result;
        alarmLoggedIn_ = true;
    }
    return result;
}

long RemoteSvrManager::LogoutAlarm() {
    auto net = Net();
    if (!net) return kErrNoNetInterface;
    long result = net->LogoutAlarmSvr();
    std::lock_guard<std::mutex> guard(identityLock_);
    alarmLoggedIn_ = false;
    return result;
}

long RemoteSvrManager::RequestChangePW(const char* password, bool& changed) {
    // Checked before the interface is looked up, so an empty password gives -5 even without a
    // server.
    if (!password || !*password) return kErrNullArgument;
    auto net = Net();
    if (!net) return kErrNoNetInterface;
    long result = net->RequestChangePW(password, changed);
    // the next re-login and GetMyUserName must see the password the platform now holds
    if (result == 0 && changed) {
        std::lock_guard<std::mutex> guard(identityLock_);
        password_ = password;
    }
    return result;
}

void RemoteSvrManager::GetMyUserName(std::string& userName, std::string& password) const {
    std::lock_guard<std::mutex> guard(identityLock_);
    userName = userName_;
    password = password_;
}

// The callers hold identityLock_ while the id is copied. An empty id is reported before the length
// is looked at. A 20-character id needs a length of at least 21 for its NUL; a negative length is
// refused before the cast would turn it into a huge size.
long RemoteSvrManager::CopyId(const std::string& id, char* buffer, int length) {
    if (!buffer) return kErrNullArgument;
    if (id.empty()) return kErrNoIdYet;
    if (length < 0 || id.size() + 1 > static_cast<size_t>(length)) return kErrBufferTooShort;
    std::memcpy(buffer, id.c_str(), id.size() + 1);
    return 0;
}

long RemoteSvrManager::GetPlatformId(char* buffer, int length) const {
    std::lock_guard<std::mutex> guard(identityLock_);
    return CopyId(platformId_, buffer, length);
}

long RemoteSvrManager::GetUserId(char* buffer, int length) const {
    std::lock_guard<std::mutex> guard(identityLock_);
    return CopyId(userId_, buffer, length);
}

void RemoteSvrManager::SetUserIDInfo(const KvDOMAIN::UserIDInfo& info) {
    std::lock_guard<std::mutex> guard(identityLock_);
    // strnlen stops at the end of the array, so an id that fills its field without a NUL is still
    // read within bounds.
    userId_.assign(info.UserID, strnlen(info.UserID, sizeof info.UserID));
    platformId_.assign(info.PlatformID, strnlen(info.PlatformID, sizeof info.PlatformID));
}

long RemoteSvrManager::QueryPrivilege(int queryType) {
    auto net = Net();
    if (!net) return kErrNoNetInterface;
    // recursive: an answer the net interface delivers on this very thread finds the entry
    std::lock_guard<std::recursive_mutex> guard(privilegeLock_);
    long result = net->QueryPrivilege(queryType);
    if (result >= 0) privilegeRequests_.emplace(result, queryType);
    return result;
}

bool RemoteSvrManager::PrivilegeQueryType(long request, int& queryType) const {
    std::lock_guard<std::recursive_mutex> guard(privilegeLock_);
    auto found = privilegeRequests_.find(request);
    if (found == privilegeRequests_.end()) return false;
    queryType = found->second;
    return true;
}

int RemoteSvrManager::ExceptionKind(long handle) const {
    std::lock_guard<std::mutex> guard(identityLock_);
    // The flags matter because both handles start at 0: before any login, handle 0 matches both
    // fields yet gives -1. If both links hold the same handle, the alarm link wins.
    if (alarmLoggedIn_ && handle == alarmLoginHandle_) return 11;
    if (loggedIn_ && handle == loginHandle_) return 1;
    return -1;
}
