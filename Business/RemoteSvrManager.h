#pragma once
// The link to the platform: the net interface with the notifier installed in it, the login
// identity, the privilege requests and the record searches.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Business/BusinessCallbacks.h"
#include "Business/CKvNetIFNotifier.h"
#include "Business/CallbackSlot.h"
#include "Business/INetInterface.h"
#include "Business/RecordMarkQueryMgr.h"
#include "Business/RecordQueryMgr.h"
#include "Common/Domain/ResourceRecords.h"

class INetEventSink;

class RemoteSvrManager {
public:
    static constexpr long kErrNoNetInterface = -1;
    static constexpr long kErrNullArgument = -5;
    static constexpr long kErrBufferTooShort = -9;
    static constexpr long kErrNoIdYet = -1;

    using Clock = RecordQueryMgr::Clock;

    RemoteSvrManager(INetEventSink& sink, INetInterfaceFactory& factory, Clock clock);
    // The net interface goes first, so no late notice reaches what is torn down after it.
    ~RemoteSvrManager();
    RemoteSvrManager(const RemoteSvrManager&) = delete;
    RemoteSvrManager& operator=(const RemoteSvrManager&) = delete;

    long CreateServer(int protocol, int mediaPort, const char* localIp, int reserved);
    long DestroyServer();
    // The net interface as it stands, null before CreateServer.
    std::shared_ptr<INetInterface> Net() const;

    long Login(const char* serverIp, int port, const char* userName, const char* password);
    long Logout();
    long LoginAlarm(const char* serverIp, int port, const char* userName, const char* password);
    long LogoutAlarm();
    long RequestChangePW(const char* password, bool& changed);

    void GetMyUserName(std::string& userName, std::string& password) const;
    // The length is the buffer's size: -9 when the id and its NUL do not fit.
    long GetPlatformId(char* buffer, int length) const;
    long GetUserId(char* buffer, int length) const;
    void SetUserIDInfo(const KvDOMAIN::UserIDInfo& info);

    long QueryPrivilege(int queryType);
    // The query type of a request QueryPrivilege sent; false for any other request. The map is
    // held while the net call runs, so an answer that overtakes the insert waits for it.
    bool PrivilegeQueryType(long request, int& queryType) const;

    // 11 the alarm-service link, 1 the platform link, -1 any other, each only while logged in.
    int ExceptionKind(long handle) const;

    CKvNetIFNotifier& Notifier() { return notifier_; }
    RecordQueryMgr& RecordFiles() { return recordFiles_; }
    RecordMarkQueryMgr& RecordMarks() { return recordMarks_; }
    CallbackSlot<ExceptionCallback> Exception;

private:
    static long CopyId(const std::string& id, char* buffer, int length);

    INetInterfaceFactory& factory_;
    CKvNetIFNotifier notifier_;
    RecordQueryMgr recordFiles_;
    RecordMarkQueryMgr recordMarks_;

    mutable std::mutex netLock_;
    std::shared_ptr<INetInterface> net_;  // guarded by netLock_

    mutable std::mutex identityLock_;
    std::string userName_;        // guarded by identityLock_
    std::string password_;        // guarded by identityLock_; never logged
    std::string userId_;          // guarded by identityLock_
    std::string platformId_;      // guarded by identityLock_
    long loginHandle_ = 0;        // guarded by identityLock_
    bool loggedIn_ = false;       // guarded by identityLock_
    long alarmLoginHandle_ = 0;   // guarded by identityLock_
    bool alarmLoggedIn_ = false;  // guarded by identityLock_

    mutable std::recursive_mutex privilegeLock_;
    std::map<long, int> privilegeRequests_;  // guarded by privilegeLock_; request -> type
};
