/*
 * Gives callers one flat interface to the platform and turns each call into work for the manager,
 * a session or a stream. Init must come before most calls, and CreateTessel supplies the object
 * and its manager. Plain requests go through OnMain, which checks the state, takes the main
 * session and runs a lambda on its signalling session under the shared lock. Media calls go to the
 * manager's stream templates instead, and the alarm calls use the alarm session. Failures come
 * back as negative codes, not as exceptions raised here.
 */
#include "Channels/Tessel/Tessel.h"

#include <ace/Init_ACE.h>

#include <atomic>
#include <new>

#include "Channels/Tessel/DownLoadVideoStream.h"
#include "Channels/Tessel/PlayBackVideoStream.h"
#include "Channels/Tessel/RealPlayVideoStream.h"
#include "Channels/Tessel/TalkbackDataStream.h"
#include "Channels/Tessel/TesselLog.h"
#include "Channels/Tessel/TesselManager.h"
#include "Signalling/Session/NetSession.h"
#include "Signalling/Session/SokelDll.h"

using SOKEL_LIB::NetSession;

namespace {

constexpr int kVoicePayloadType = 96;
constexpr int kVoiceExtension = 1;

// Shared by every CTessel in the process: Init sets it, UnInit clears it, and Refusal reads it on
// each guarded call.
std::atomic<bool> g_initialised{false};

// The -1 (no manager) and -6 (not initialised) checks, in this order.
long Refusal(CTesselManager* manager) {
    if (manager == nullptr) return kTesselErrFailed;
    if (!g_initialised.load()) return kTesselErrNotInitialised;
    // Zero means go on. Callers write the check as an if with a declaration, so any nonzero code
    // is returned straight away.
    return 0;
}

// A request on the main session's signalling session.
template <typename F>
long OnMain(CTesselManager* manager, F request) {
    if (const long refused = Refusal(manager)) return refused;
    // The copied reference keeps the wrapper alive for the whole call, even if another thread
    // releases the main session meanwhile. If it was detached in between, Call answers -1 and the
    // request is not run.
    std::shared_ptr<CRemoteNetSession> session = manager->Sessions().MainSession();
    if (!session) return kTesselErrFailed;
    // The request finishes before this returns, which is why the lambdas below may capture their
    // arguments by reference. A request that is kept and run later would need copies.
    return session->Call(request);
}

}  // namespace

// Brings up ACE first and the signalling library second, and takes ACE down again if the second
// step fails, so a failed Init can be repeated. A call when already initialised returns 0 and does
// nothing.
long CTessel::Init() {
    if (g_initialised.load()) return 0;
    if (ACE::init() == -1) {
        TesselLog(4, "ACE::init() Error!");
        return kTesselErrAceInit;
    }
    const long result = SOKEL_LIB::SokelDll::Init();
    if (result < 0) {
        ACE::fini();
        return result;
    }
    // Set only after both libraries are up, so Refusal lets no request through before then.
    g_initialised.store(true);
    TesselLogInit();
    return result;
}

long CTessel::UnInit() {
    // The exchange lets just one caller run the teardown, in the reverse order of Init. Calls are
    // not counted: after two Init calls a single UnInit shuts both libraries down, and a second
    // UnInit only returns 0.
    if (g_initialised.exchange(false)) {
        SOKEL_LIB::SokelDll::Fini();
        ACE::fini();
    }
    return 0;
}

CTessel::CTessel() = default;

CTessel::~CTessel() { delete m_pManager; }

// Returns a ready object, or null with the reason in err. err may be null; otherwise it is written
// on every path, with 0 on success. The caller owns the object and gives it back through
// DestroyTessel.
CTessel* CTessel::CreateTessel(int transport, int mediaPort, const char* localIp, int sipPort,
                               long* err) {
    CTessel* tessel = new (std::nothrow) CTessel;
    if (tessel != nullptr) tessel->m_pManager = new (std::nothrow) CTesselManager;
    if (tessel == nullptr || tessel->m_pManager == nullptr) {
        // Covers both failures: deleting a null object does nothing, and an object without a
        // manager deletes a null m_pManager.
        delete tessel;
        if (err != nullptr) *err = kTesselErrNoMemory;
        return nullptr;
    }
    const long result = tessel->m_pManager->Create(transport, mediaPort, localIp, sipPort);
    if (result < 0) {
        // The destructor also deletes the manager, so whatever Create had set up before failing is
        // left to the manager's own destructor.
        delete tessel;
        if (err != nullptr) *err = result;
        return nullptr;
    }
    if (err != nullptr) *err = 0;
    return tessel;
}

// Null is accepted, since deleting a null pointer has no effect.
void CTessel::DestroyTessel(CTessel* tessel) { delete tessel; }

// Without a manager this reports 0, which alone does not tell whether the timeout is in use;
// IsStreamTimeOutEnabled answers that.
unsigned CTessel::GetStreamTimeOut() const {
    return m_pManager == nullptr ? 0 : m_pManager->StreamTimeOut();
}

bool CTessel::IsStreamTimeOutEnabled() const {
    return m_pManager != nullptr && m_pManager->StreamTimeOutEnabled();
}

// Needs only the manager, not Init, so the notifier can be set before any request is possible.
long CTessel::SetNotifier(INetMediaNotifier* notifier) {
    if (m_pManager == nullptr) return kTesselErrFailed;
    return m_pManager->SetNotifier(notifier);
}

long CTessel::Login(const char* serverIp, int serverPort, const char* user, const char* password,
                    int userType) {
    // The state is checked before the arguments: before Init the answer is -6 even when a string
    // is null. Once initialised, a null address, user or password gives -1 and the manager is not
    // called.
    if (const long refused = Refusal(m_pManager)) return refused;
    if (serverIp == nullptr || user == nullptr || password == nullptr) return kTesselErrFailed;
    return m_pManager->Login(serverIp, serverPort, user, password, userType);
}

long CTessel::SetKeepAlive(int seconds, int count) {
    TesselLog(1, "SetKeepAlive__CRemoteNetSessionPtr success !");
    return OnMain(m_pManager, [&](NetSession& s) { return s.SetKeepAlive(seconds, count); });
}

long CTessel::StartReconnect(bool enable, int seconds) {
    if (const long refused = Refusal(m_pManager)) return refused;
    // StartReconnect is a method of the wrapper, not of the signalling session's request set used
    // through OnMain, so the same checks are written out here.
    std::shared_ptr<CRemoteNetSession> session = m_pManager->Sessions().MainSession();
    if (!session) return kTesselErrFailed;
    TesselLog(1, "StartReconnect__CRemoteNetSessionPtr success !");
    return session->StartReconnect(enable, seconds);
}

long CTessel::Logout() {
    if (const long refused = Refusal(m_pManager)) return refused;
    return m_pManager->Logout();
}

long CTessel::Subscribe(int type, bool on) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.Subscribe(type, on); });
}

// Goes to the alarm session, not the main one, so a main login alone is not enough: with an empty
// alarm slot the result is kTesselErrFailed.
long CTessel::SubscribeGPSInfo(std::string id, int flag) {
    if (m_pManager == nullptr) return kTesselErrFailed;
    std::shared_ptr<CAlarmNetSession> alarm = m_pManager->Sessions().AlarmSession();
    return alarm ? alarm->SubscribeGPSInfo(id, flag) : kTesselErrFailed;
}

long CTessel::QueryCamera() {
    return OnMain(m_pManager, [](NetSession& s) { return s.QueryCamera(); });
}
long CTessel::QueryDepartment() {
    return OnMain(m_pManager, [](NetSession& s) { return s.QueryDepartment(); });
}
long CTessel::QueryRecordPolicyDir() {
    return OnMain(m_pManager, [](NetSession& s) { return s.QueryRecordPolicyDir(); });
}
long CTessel::QueryAsset() {
    return OnMain(m_pManager, [](NetSession& s) { return s.QueryAssetDir(); });
}
long CTessel::QueryCustomGroupDir() {
    return OnMain(m_pManager, [](NetSession& s) { return s.QueryCustomGroupDir(); });
}
long CTessel::QuerySceneDir() {
    return OnMain(m_pManager, [](NetSession& s) { return s.QuerySceneDir(); });
}
// The lambda captures type by reference; the neighbouring queries take no argument and capture
// nothing.
long CTessel::QueryPrivilege(int type) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.QueryPurview(type); });
}

// The values are kept by the manager, so they can be set before Init, and the two getters above
// read them back from there.
long CTessel::SetStreamTimeOut(unsigned ms, bool enable) {
    if (m_pManager == nullptr) return kTesselErrFailed;
    m_pManager->SetStreamTimeOut(ms, enable);
    return 0;
}

long CTessel::OpenRealStream(const char* cameraId, bool flag) {
    if (const long refused = Refusal(m_pManager)) return refused;
    // The template argument picks the stream class, and the lambda carries the arguments that
    // differ between stream kinds into the manager's common opening code.
    return m_pManager->OpenStream<CRealPlayVideoStream>(
        [&](CRealPlayVideoStream& stream) { return stream.Open(cameraId, flag); });
}

long CTessel::OpenRealStream(const char* cameraId, KvDOMAIN::MediaInfo& info) {
    if (const long refused = Refusal(m_pManager)) return refused;
    // info is the caller's own object, passed by reference all the way, so whatever Open changes
    // in it is visible to the caller.
    return m_pManager->OpenStream<CRealPlayVideoStream>(
        [&](CRealPlayVideoStream& stream) { return stream.Open(cameraId, info); });
}

long CTessel::CloseRealStream(long handle) {
    if (const long refused = Refusal(m_pManager)) return refused;
    // The stream class is named again because the manager looks up by type; pass a handle from
    // OpenRealStream, not one from playback, download or talkback.
    return m_pManager->CloseStream<CRealPlayVideoStream>(handle);
}

long CTessel::RecordFileQuery(HLV_DATA_TYPE::RECORD_FILECOND* cond) {
    if (const long refused = Refusal(m_pManager)) return refused;
    // The lambda dereferences cond, so null must be turned away before OnMain. Checking the state
    // first keeps the order of the codes: -6 before Init, -1 for a null cond afterwards.
    if (cond == nullptr) return kTesselErrFailed;
    return OnMain(m_pManager, [&](NetSession& s) {
        return s.SearchRecordFileByTime(cond->DeviceID, cond->SearchTarget, cond->StartTime,
                                        cond->EndTime, cond->RecordType);
    });
}

long CTessel::RecordMarkQuery(HLV_DATA_TYPE::RECORD_MARKCOND* cond) {
    if (const long refused = Refusal(m_pManager)) return refused;
    if (cond == nullptr) return kTesselErrFailed;
    return OnMain(m_pManager, [&](NetSession& s) {
        // The signalling session gets the addresses of the times inside the caller's structure, so
        // cond must stay valid and unchanged by other threads until the call returns.
        return s.QueryRecordMark(cond->CameraId, &cond->StartTime, &cond->EndTime);
    });
}

long CTessel::UploadRecordMark(std::vector<KvDOMAIN::RecordMark>& marks) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.UploadRecordMark(marks); });
}
long CTessel::DeleteRecordMark(std::vector<std::string>& ids) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.DeleteRecordMark(ids); });
}
long CTessel::QueryUserIDInfo() {
    return OnMain(m_pManager, [](NetSession& s) { return s.QueryUserIDInfo(); });
}
long CTessel::QueryMonitorWall() {
    return OnMain(m_pManager, [](NetSession& s) { return s.QueryMonitorWall(); });
}
long CTessel::QueryWebSvrAddrInfo(KvDOMAIN::WebServiceImplInfo& info) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.QueryWebSvrAddrInfo(info); });
}
long CTessel::UploadCustomGroup(int op, std::vector<KvDOMAIN::CustomGroup>& groups) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.UploadCustomGroup(op, groups); });
}
long CTessel::UploadCustomGroupCamera(int op, std::vector<KvDOMAIN::Group_Camera>& cameras) {
    return OnMain(m_pManager,
                  [&](NetSession& s) { return s.UploadCustomGroupCamera(op, cameras); });
}
long CTessel::UploadScene(int op, std::vector<KvDOMAIN::Scene>& scenes) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.UploadScene(op, scenes); });
}
long CTessel::UploadSceneCamera(int op, std::vector<KvDOMAIN::Scene_Camera>& cameras) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.UploadSceneCamera(op, cameras); });
}
long CTessel::RequestChangePW(const char* newPassword, bool& result) {
    return OnMain(m_pManager,
                  [&](NetSession& s) { return s.ChangePWRequest(newPassword, result); });
}

long CTessel::OpenPlaybackStream(HLV_DATA_TYPE::RECORD_INFO* info, int64_t position, bool flag) {
    if (const long refused = Refusal(m_pManager)) return refused;
    // Must precede the lambda, which turns the pointer into a reference. info is used while the
    // stream opens, so the caller keeps ownership of it.
    if (info == nullptr) return kTesselErrFailed;
    TesselLog(1, "OpenPlayBackStream__CAVConnectorPtr success !");
    TesselLog(1, "OpenPlayBackStream__CRemoteNetSessionPtr success !");
    TesselLog(1, "OpenPlayBackStream__CStreamStatusProcTaskPtr success !");
    return m_pManager->OpenStream<CPlayBackVideoStream>(
        [&](CPlayBackVideoStream& stream) { return stream.Open(*info, position, flag); });
}

long CTessel::ClosePlaybackStream(long handle) {
    if (const long refused = Refusal(m_pManager)) return refused;
    return m_pManager->CloseStream<CPlayBackVideoStream>(handle);
}

long CTessel::OpenDownloadStream(HLV_DATA_TYPE::RECORD_INFO* info, int64_t position, bool flag) {
    if (const long refused = Refusal(m_pManager)) return refused;
    // Same rule as for playback: a null record is refused with -1 before a download stream is
    // asked for.
    if (info == nullptr) return kTesselErrFailed;
    TesselLog(1, "OpenDownloadStream__CAVConnectorPtr success !");
    TesselLog(1, "OpenDownloadStream__CRemoteNetSessionPtr success !");
    TesselLog(1, "OpenDownloadStream__CStreamStatusProcTaskPtr success !");
    return m_pManager->OpenStream<CDownLoadVideoStream>(
        [&](CDownLoadVideoStream& stream) { return stream.Open(*info, position, flag); });
}

long CTessel::CloseDownloadStream(long handle) {
    if (const long refused = Refusal(m_pManager)) return refused;
    return m_pManager->CloseStream<CDownLoadVideoStream>(handle);
}

long CTessel::NotifyDecStrategySync(std::vector<KvDOMAIN::DecStrategySyncInfo>& entries) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.NotifyDecStrategySync(entries); });
}
long CTessel::NotifyDeviceOnOffStatus(std::vector<KvDOMAIN::DeviceOnOffStatus>& devices) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.DeviceOnOffStatusNotify(devices); });
}
// The handle goes to the signalling session as given, with no check against the open playback
// streams; download control below does make such a check.
long CTessel::RecordPlaybackControl(long handle, HLV_DATA_TYPE::MediaControl& control) {
    return OnMain(m_pManager,
                  [&](NetSession& s) { return s.RecordPlaybackControl(handle, control); });
}

long CTessel::RecordDownloadControl(long handle, HLV_DATA_TYPE::MediaControl& control) {
    if (const long refused = Refusal(m_pManager)) return refused;
    // Only the existence of the download stream is tested, and the reference found is dropped at
    // once. An unknown handle gives kTesselErrNoStream and nothing is sent to the platform.
    if (!m_pManager->FindStream<CDownLoadVideoStream>(handle)) return kTesselErrNoStream;
    return OnMain(m_pManager,
                  [&](NetSession& s) { return s.RecordDownloadControl(handle, control); });
}

long CTessel::SetReceiveDataMode(bool frames) {
    if (const long refused = Refusal(m_pManager)) return refused;
    m_pManager->SetReceiveDataMode(frames);
    return 0;
}

long CTessel::PTZControl(const char* cameraId, int command, int speed) {
    // Here the argument is checked before the state, so a null camera gives -1 even before Init,
    // where RecordFileQuery would answer -6. The other PTZ calls keep this order.
    if (cameraId == nullptr) return kTesselErrFailed;
    return OnMain(m_pManager,
                  [&](NetSession& s) { return s.PTZControl(cameraId, command, speed); });
}
long CTessel::PTZPreset(const char* cameraId, int command, int preset) {
    if (cameraId == nullptr) return kTesselErrFailed;
    return OnMain(m_pManager,
                  [&](NetSession& s) { return s.PTZPreset(cameraId, command, preset); });
}
long CTessel::PTZCruise(const char* cameraId, int command, int group, int speed) {
    if (cameraId == nullptr) return kTesselErrFailed;
    return OnMain(m_pManager,
                  [&](NetSession& s) { return s.PTZCruise(cameraId, command, group, speed); });
}
long CTessel::PTZTrack(const char* cameraId, int command, int track) {
    if (cameraId == nullptr) return kTesselErrFailed;
    return OnMain(m_pManager, [&](NetSession& s) { return s.PTZTrack(cameraId, command, track); });
}
long CTessel::PTZScan(const char* cameraId, int command, int group, int speed) {
    if (cameraId == nullptr) return kTesselErrFailed;
    return OnMain(m_pManager,
                  [&](NetSession& s) { return s.PTZScan(cameraId, command, group, speed); });
}

long CTessel::GetAlarmSvrAddrInfo(KvDOMAIN::ServiceImplInfo& info) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.GetAlarmSvrAddrInfo(info); });
}

long CTessel::LoginAlarmServer(const char* serverIp, int serverPort, const char* user,
                               const char* password, int userType) {
    // Guards in the same order as Login: state first, then the three strings. The port and the
    // user type are passed on unchecked.
    if (const long refused = Refusal(m_pManager)) return refused;
    if (serverIp == nullptr || user == nullptr || password == nullptr) return kTesselErrFailed;
    return m_pManager->LoginAlarmServer(serverIp, serverPort, user, password, userType);
}

long CTessel::LogoutAlarmServer() {
    if (const long refused = Refusal(m_pManager)) return refused;
    return m_pManager->LogoutAlarmServer();
}

long CTessel::StartAlarmReconnect(bool enable) {
    if (const long refused = Refusal(m_pManager)) return refused;
    // The local reference keeps the alarm wrapper alive through the call if LogoutAlarmServer or
    // another release empties the slot meanwhile.
    std::shared_ptr<CAlarmNetSession> alarm = m_pManager->Sessions().AlarmSession();
    return alarm ? alarm->StartReconnect(enable) : kTesselErrFailed;
}

// result is handed through by reference, so its content is up to the signalling session; when
// OnMain refuses, it keeps what the caller had in it.
long CTessel::LockStream(long handle, bool lock, std::string& result) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.LockStream(handle, lock, result); });
}

long CTessel::RequestEmergency(const char* id, long value, bool flag) {
    if (const long refused = Refusal(m_pManager)) return refused;
    // Checked after the state, unlike the PTZ calls, so a null id before Init gives -6.
    if (id == nullptr) return kTesselErrFailed;
    return OnMain(m_pManager, [&](NetSession& s) { return s.EmergencyRequest(id, value, flag); });
}

long CTessel::ResponseStatus(int a, int b) {
    // The signalling call takes a third string that this interface does not offer, so an empty one
    // is passed.
    return OnMain(m_pManager, [&](NetSession& s) { return s.ResponseStatus(a, b, std::string()); });
}

long CTessel::StartTalkBack(const char* cameraId, bool flag) {
    if (cameraId == nullptr) return kTesselErrFailed;
    if (const long refused = Refusal(m_pManager)) return refused;
    // A successful result is the handle that SendTalkBackData and StopTalkBack expect; a negative
    // one is an error and there is nothing to stop.
    return m_pManager->OpenStream<CTalkbackDataStream>(
        [&](CTalkbackDataStream& stream) { return stream.Open(cameraId, flag); });
}

long CTessel::StopTalkBack(long handle) {
    if (const long refused = Refusal(m_pManager)) return refused;
    return m_pManager->CloseStream<CTalkbackDataStream>(handle);
}

// Hands one block of voice data to an open talkback stream. length is not checked against the
// buffer, so the caller must keep it within data. The result 0 means that the stream was found and
// given the data, not that the device received it.
long CTessel::SendTalkBackData(long handle, char* data, int length) {
    if (data == nullptr) return kTesselErrFailed;
    if (const long refused = Refusal(m_pManager)) return refused;
    // Holding the stream here keeps it alive until SendData returns, even if another thread calls
    // StopTalkBack with the same handle.
    std::shared_ptr<CTalkbackDataStream> stream =
        m_pManager->FindStream<CTalkbackDataStream>(handle);
    if (!stream) return kTesselErrNoStream;
    stream->SendData(data, length, kVoicePayloadType, kVoiceExtension);
    return 0;
}

long CTessel::QueryDeviceOnLineStatus() {
    return OnMain(m_pManager, [](NetSession& s) { return s.QueryDeviceStatus(); });
}
long CTessel::QueryDecOutChann() {
    return OnMain(m_pManager, [](NetSession& s) { return s.QueryDecOutChann(); });
}
long CTessel::QueryDecStrategy() {
    return OnMain(m_pManager, [](NetSession& s) { return s.QueryDecStrategy(); });
}
// op comes last here, while UploadCustomGroup and UploadScene take it first.
long CTessel::UploadDecStrategy(std::vector<KvDOMAIN::DecStrategy>& strategies, int op) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.UploadDecStrategy(strategies, op); });
}
long CTessel::AddDecStrategy(KvDOMAIN::DecStrategy& strategy) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.AddDecStrategy(strategy); });
}
long CTessel::AddSpecDecOutTour(KvDOMAIN::SpecDecOutTour& tour) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.AddSpecDecOutTour(tour); });
}
long CTessel::AddSpecDecDisTourList(KvDOMAIN::SpecDecDisTourList& tours) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.AddSpecDecDisTourList(tours); });
}
// The lambda refers to this method's own copy of id, which lives until the request has returned.
long CTessel::DelDecStrategy(std::string id) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.DelDecStrategy(id); });
}
long CTessel::DelDecOutTour(KvDOMAIN::SpecDecOutTourID& tour) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.DelSpecDecOutTour(tour); });
}
long CTessel::DelDecDisTourList(KvDOMAIN::SpecDecDisTourIDList& tours) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.DelSpecDecDisTourList(tours); });
}
long CTessel::UpdateDecOutStrategyPos(std::string strategyId, std::string outStrategyId,
                                      HLV_DATA_TYPE::HLV_RECT rect) {
    return OnMain(m_pManager, [&](NetSession& s) {
        return s.UpdateDecOutStrategyPos(strategyId, outStrategyId, rect);
    });
}
// Removes several strategies in one request, through a different signalling call than
// DelDecStrategy, which takes a single id.
long CTessel::DeleteDecStrategy(std::vector<std::string> ids) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.DeleteDecStrategy(ids); });
}
// Start and stop are the same signalling request and differ only in its flag: true here, false in
// StopDecStrategy.
long CTessel::StartDecStrategy(const char* id) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.DecStrategyControl(id, true); });
}
long CTessel::StopDecStrategy(const char* id) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.DecStrategyControl(id, false); });
}
long CTessel::ReplaceDecDisTourList(const KvDOMAIN::SpecDecDisTourList& tours, bool flag,
                                    std::string text) {
    return OnMain(m_pManager,
                  [&](NetSession& s) { return s.ReplaceSpecDecDisTourList(tours, flag, text); });
}
long CTessel::SetSpecDecDisStrategyAutoDec(const KvDOMAIN::SpecDecDisStrategyID& strategy,
                                           bool on) {
    return OnMain(m_pManager,
                  [&](NetSession& s) { return s.SetSpecDecDisStrategyAutoDec(strategy, on); });
}
// Unlike LockStream, this gives back no text, so the return code is the whole answer.
long CTessel::LockStreamNotify(long handle, bool lock) {
    return OnMain(m_pManager, [&](NetSession& s) { return s.LockStreamNotify(handle, lock); });
}
// Neither the handle nor the level is checked here; both go to the signalling session as given.
long CTessel::UpdateRTStreamLevelNotify(long handle, int level) {
    return OnMain(m_pManager,
                  [&](NetSession& s) { return s.UpdateRTStreamLevelNotify(handle, level); });
}
