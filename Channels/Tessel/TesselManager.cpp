/*
 * Ties together the three factories behind one client object: signalling sessions, media transport
 * and streams. Create makes the server and the connector, SetNotifier then wires answers and media
 * data to the stream factory, and after Login streams can be opened. Order matters most on the way
 * down, where byes need a registered session and callbacks must have ended before the streams they
 * lead to are gone.
 */
#include "Channels/Tessel/TesselManager.h"

#include <algorithm>

#include "Channels/Tessel/StreamStatusProcTask.h"
#include "Channels/Tessel/TesselLog.h"

namespace {
constexpr unsigned kMinStreamTimeOut = 5000;
}

CTesselManager::~CTesselManager() {
    // The server first, so no answer or notice arrives any more; then the streams (threads
    // joined, no bye: their session went with the server), the status thread, the transport.
    sessions_.DestroyServer();
    streams_.ClearStreams();
    streams_.StopStatusTask();
    connectors_.DestroyConnector();
}

// The server is made first with the requested port, but the connector may bind another, as with 0,
// so the bound port is handed to the sessions last. A failure returns its code at once and leaves
// what was made to the destructor.
long CTesselManager::Create(int transport, int mediaPort, const char* localIp, int sipPort) {
    long result = sessions_.CreateServer(localIp, sipPort, transport, mediaPort);
    if (result < 0) return result;
    result = connectors_.CreateConnector(localIp, mediaPort, transport);
    if (result < 0) return result;
    sessions_.SetMediaPort(connectors_.BoundPort());
    return 0;
}

// Call it after Create: without a bridge or a connector the callbacks are not set. The status task
// starts first, so a failed start returns -1 with nothing wired.
long CTesselManager::SetNotifier(INetMediaNotifier* notifier) {
    std::shared_ptr<CStreamStatusProcTask> task = streams_.StatusTask();
    if (task->Start() != 0) return -1;
    statusStarted_.store(true);
    if (CNetNotifierImpl* bridge = sessions_.Bridge()) {
        bridge->SetAnswerCallback(&CVideoStreamFactory::OnAnswerCallback, &streams_);
        bridge->SetNotifier(notifier);
    }
    if (std::shared_ptr<CAVConnector> connector = connectors_.Connector()) {
        connector->Notifier().SetDataCallback(&CVideoStreamFactory::OnDataCallback, &streams_);
    }
    streams_.SetNotifier(notifier);
    notifier_.store(notifier);
    return 0;
}

// A session is made only for a new target; for the same one the existing session logs in again.
// The session id is returned in place of the login's own result, and a failure drops session and
// target together.
long CTesselManager::Login(const char* serverIp, int serverPort, const char* user,
                           const char* password, int userType) {
    if (!sessions_.IsSameLoginTarget(serverIp, serverPort)) {
        const int created = sessions_.CreateRemoteSession();
        if (created < 0) return created;
    }
    std::shared_ptr<CRemoteNetSession> session = sessions_.MainSession();
    if (!session) return -1;
    TesselLog(1, "CRemoteNetSessionPtr  success !");
    const long id = session->GetSessionID();
    const long result = session->Login(serverIp, serverPort, user, password, userType);
    if (result >= 0) return id;
    sessions_.ReleaseRemoteSession();
    sessions_.ClearLoginTarget();
    return result;
}

long CTesselManager::Logout() {
    // The platform's media calls end with their byes while the session is still registered.
    streams_.ClearStreams();
    std::shared_ptr<CRemoteNetSession> session = sessions_.MainSession();
    const long result = session ? session->Logout() : -1;
    sessions_.ReleaseRemoteSession();
    sessions_.ClearLoginTarget();
    return result;
}

long CTesselManager::LoginAlarmServer(const char* serverIp, int serverPort, const char* user,
                                      const char* password, int userType) {
    if (sessions_.CreateAlarmSession() != 0) return -1;
    std::shared_ptr<CAlarmNetSession> alarm = sessions_.AlarmSession();
    if (!alarm) return -1;
    const long id = alarm->GetSessionID();
    const long result = alarm->Login(serverIp, serverPort, user, password, userType);
    return result < 0 ? result : id;
}

long CTesselManager::LogoutAlarmServer() {
    std::shared_ptr<CAlarmNetSession> alarm = sessions_.AlarmSession();
    const long result = alarm ? alarm->Logout() : -1;
    sessions_.ReleaseAlarmSession();
    return result;
}

// Low values are raised to the minimum: 3000 is stored as 5000, while 10000 stays as it is.
void CTesselManager::SetStreamTimeOut(unsigned ms, bool enabled) {
    timeOut_.store(std::max(ms, kMinStreamTimeOut));
    timeOutEnabled_.store(enabled);
}
