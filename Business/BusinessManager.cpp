/*
 * Gives window code one process-wide object through which it reaches the network link, the
 * resource cache, the local databases, the settings and the talkback. The object holds little
 * itself: a call goes to a part of impl_, to talkback_, or through WithNet to the current net
 * interface. Answers come back as plain codes, with data written into reference arguments or
 * delivered later through registered callbacks. Uploads and strategy edits go to the server first
 * and change the cache after the server call returned 0. Reads such as GetCamera look at the cache
 * and send nothing.
 */
#include "Business/BusinessManager.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "Business/BusinessManagerImpl.h"
#include "Business/Data/IRemoteDataManager.h"
#include "Business/Database/CavelKeys.h"
#include "Business/Database/FolderDefaults.h"
#include "Business/Database/ILocalLogDataManager.h"
#include "Business/Database/ISystemDataManager.h"
#include "Business/DebugLog.h"
#include "Business/ITalkbackControl.h"
#include "Business/NetInterfaceFactory.h"
#include "Business/SpaceId.h"
#include "Business/Talkback/TalkbackControl.h"
#include "Platform/Win/TickCount.h"

// Null until the first GetInstance and again after UnInstance, so the null test in GetInstance
// serves both a first start and a restart.
BusinessManager* BusinessManager::s_pBusinessMgr = nullptr;

// Creates the object on first use. With the nothrow form a failed allocation of the object itself
// yields null, so null is a possible result here and from GetBusinessHandle.
BusinessManager* BusinessManager::GetInstance() {
    if (!s_pBusinessMgr) s_pBusinessMgr = new (std::nothrow) BusinessManager();
    return s_pBusinessMgr;
}

// Calling this with no instance is harmless, because deleting a null pointer does nothing.
// Pointers obtained earlier from GetInstance or GetBusinessHandle, and the reference from
// GetDataManagerHandle, are dead afterwards, and a later GetInstance builds a fresh object without
// the old callbacks.
void BusinessManager::UnInstance() {
    delete s_pBusinessMgr;
    s_pBusinessMgr = nullptr;
}

// The tick source is handed in as a callable, so the implementation class does not call the
// platform clock by name. The talkback control is built on an ALSA sound backend and can be
// replaced later through SetTalkbackControl.
BusinessManager::BusinessManager()
    : impl_(std::make_unique<BusinessManagerImpl>(GetNetInterfaceFactory(),
                                                  [] { return GetTickCount(); })),
      talkback_(MakeTalkbackControl(kvaudio::CreateAlsaPcmBackend())) {}

// The talkback ends before the net interface it talks through.
BusinessManager::~BusinessManager() {
    // Both members are reset by hand so that the order holds however the class declares them. The
    // control's lambda reads impl_, so releasing impl_ first would leave that lambda with a null
    // pointer while the control is still alive.
    talkback_.reset();
    impl_.reset();
}

// Hands out a reference into impl_, valid as long as this instance lives; do not keep it across
// UnInstance.
DataManager& BusinessManager::GetDataManagerHandle() { return impl_->Data(); }

// Gives the same singleton under its interface type, creating it if needed, so a caller that knows
// just IBusiness does not have to call GetInstance first.
IBusiness* BusinessManager::GetBusinessHandle() { return GetInstance(); }

// The leading :: selects the free function. Without it the name would resolve to this method,
// which would then call itself without end.
void BusinessManager::InitDebugLog() { ::InitDebugLog(); }

void BusinessManager::UnInitDebugLog() {}

// Works on the shared factory that the constructor also passes to impl_. It creates no net
// interface in this object, so a 0 here does not mean that the WithNet calls will find one.
long BusinessManager::Init() { return GetNetInterfaceFactory().Init(nullptr); }

long BusinessManager::UnInit() {
    GetNetInterfaceFactory().UnInit();
    return 0;
}

// Three local stores are opened and closed independently: the data and log databases through
// Data(), and the comparer database through Comparer(). Opening one does not open the others, so
// each needs its own open and close call.
long BusinessManager::OpenLocalDB(char* path) { return impl_->Data().OpenDataDB(path); }

long BusinessManager::CloseLocalDB() { return impl_->Data().CloseDataDB(); }

long BusinessManager::OpenLocalLogDB(char* path) { return impl_->Data().OpenLogDB(path); }

long BusinessManager::CloseLocalLogDB() { return impl_->Data().CloseLogDB(); }

long BusinessManager::OpenVideoComparerDB(char* path) { return impl_->Comparer().OpenDB(path); }

long BusinessManager::CloseVideoComparerDB() { return impl_->Comparer().CloseDB(); }

// Like the other Query methods, this hands back a code and no rows. The rows are fetched
// separately with the matching Get method, here GetCameraAsset, which reads the cache.
long BusinessManager::QueryAssetDir() {
    return WithNet([&](INetInterface& net) { return net.QueryAsset(); });
}

long BusinessManager::RequestChangePW(const char* password, bool& changed) {
    return impl_->Remote().RequestChangePW(password, changed);
}

// Pattern for the registrations below that test their arguments: a null callback or a null user
// value is refused with false before Set is reached, so an earlier registration stays as it was.
// It follows that passing null cannot be used to unregister, and that a callback needing no
// context must still be given some non-null value.
bool BusinessManager::SetTalkbackStatusCallback(ChannelStatusCallback callback, void* user) {
    if (!callback || !user) return false;
    impl_->Remote().Notifier().TalkbackStatus.Set(callback, user);
    return true;
}

// Takes ownership and destroys the previous control. Passing null is allowed: StartTalkBack and
// StopTalkBack then return -1 and IsStartTalkBack returns false.
void BusinessManager::SetTalkbackControl(std::unique_ptr<ITalkbackControl> talkback) {
    talkback_ = std::move(talkback);
}

// The control receives a way to look up the net interface instead of the interface itself, so each
// lookup sees whichever one is current then, or none. The lambda captures this, so a control made
// here must not be used after this manager is gone, even if the caller holds it.
std::unique_ptr<ITalkbackControl> BusinessManager::MakeTalkbackControl(
    std::unique_ptr<kvaudio::PcmBackend> backend) {
    return std::make_unique<TalkbackControl>([this] { return impl_->Remote().Net(); },
                                             std::move(backend));
}

// Common path for calls that need the net interface. With none present the callable is not run and
// kErrNoNetInterface is returned, so any output arguments keep the values the caller gave them.
// The body stands in this source file, so another source file cannot instantiate it.
template <typename Call>
long BusinessManager::WithNet(Call call) {
    // The local shared_ptr keeps the interface alive until the call returns, even if another
    // thread makes the remote manager drop its own pointer meanwhile. Calling through a raw
    // pointer would lose that.
    std::shared_ptr<INetInterface> net = impl_->Remote().Net();
    return net ? call(*net) : RemoteSvrManager::kErrNoNetInterface;
}

// The values travel as C variadic arguments and are not converted to what the format expects, so a
// std::string must be passed as c_str(). va_end has to follow on the same va_list before
// returning, which is why the work is done by a function taking the list.
void BusinessManager::WriteDebugLog(eLogLevel level, const char* format, ...) {
    va_list values;
    va_start(values, format);
    WriteDebugLogV(static_cast<int>(level), format, values);
    va_end(values);
}

// Stamps the entry with the current platform id, user name and user number, then stores it.
// Failing to get either id ends the call with that code and writes nothing to the log. Because the
// entry is filled step by step, a failure at the user id leaves the platform id and user name
// already changed in the caller's object.
long BusinessManager::WriteLocalLog(CLocalLogInfo& entry) {
    // Room for 20 characters and the terminator. Zeroing the buffer means that the bytes after a
    // shorter id are zero as well, and these are copied along with it below.
    char platformId[21] = {};
    long result = GetPlatformId(platformId, sizeof platformId);
    if (result != 0) return result;
    // The size is that of the destination field, so the whole field is overwritten and no old tail
    // survives. The field must not be larger than the 21-byte source buffer, or the copy would
    // read past it.
    std::memcpy(entry.szPlatformId, platformId, sizeof entry.szPlatformId);
    // The password is fetched because GetMyUserName delivers the pair together; it is not put into
    // the entry.
    std::string userName, password;
    GetMyUserName(userName, password);
    entry.szUserName = userName;
    char userId[21] = {};
    result = GetUserId(userId, sizeof userId);
    if (result != 0) return result;
    entry.szUserNo = userId;
    // Zero stands for "not set". A caller that fills in its own time keeps it, and must use the
    // same local-time convention for entries to sort and filter together.
    if (entry.nTime == 0) {
        // the local wall-clock time counted as if it were UTC
        std::time_t now = std::time(nullptr);
        // localtime_r writes into this local structure instead of a shared static one, so
        // concurrent log writes do not overwrite each other's time.
        std::tm local{};
        localtime_r(&now, &local);
        // timegm reads the broken-down local time as UTC, which shifts the value by the zone
        // offset. At UTC+8, a clock value of 0 becomes 08:00 local time and is stored as 28800.
        // Range limits given to GetLocalLog and DeleteLocalLog have to be built the same way, or
        // they miss by that offset.
        entry.nTime = static_cast<int64_t>(timegm(&local));
    }
    // LocalLog() is a pointer that may be null, unlike the references from Data() or System(). The
    // log methods in this class turn null into -5, so callers need no test of their own.
    ILocalLogDataManager* log = impl_->LocalLog();
    return log ? log->WriteLocalLog(entry) : -5;
}

// The caller names the user here, whereas the overload that takes just a range and a list looks up
// the logged-in user itself.
long BusinessManager::GetLocalLog(char* user, long type, long logType, uint64_t start, uint64_t end,
                                  std::vector<CLocalLogInfo>& list) {
    ILocalLogDataManager* log = impl_->LocalLog();
    return log ? log->GetLocalLog(user, type, logType, start, end, list) : -5;
}

long BusinessManager::GetLocalLog(int id, KvDOMAIN::LocalLogInfo& info) {
    ILocalLogDataManager* log = impl_->LocalLog();
    return log ? log->GetLocalLog(id, info) : -5;
}

// Limits the reading to the current user. The user number is fetched first, and if that fails its
// code is returned and the list is not touched.
long BusinessManager::GetLocalLog(uint64_t start, uint64_t end,
                                  std::vector<KvDOMAIN::LocalLogInfo>& list) {
    char userId[21] = {};
    long result = GetUserId(userId, sizeof userId);
    if (result != 0) return result;
    ILocalLogDataManager* log = impl_->LocalLog();
    return log ? log->GetLocalLog(userId, start, end, list) : -5;
}

// Passes 0 as the end of the range and still goes through the current-user lookup. It can
// therefore fail with the GetUserId code, which the overload taking just a list cannot.
long BusinessManager::GetLocalLog(uint64_t start, std::vector<KvDOMAIN::LocalLogInfo>& list) {
    return GetLocalLog(start, 0, list);
}

// Asks for entries with neither a user nor a time range, so it does not depend on a user id being
// available.
long BusinessManager::GetLocalLog(std::vector<KvDOMAIN::LocalLogInfo>& list) {
    ILocalLogDataManager* log = impl_->LocalLog();
    return log ? log->GetLocalLog(list) : -5;
}

bool BusinessManager::SetCommonMsgCallback(CommonMsgCallback callback, void* user) {
    if (!callback || !user) return false;
    impl_->Remote().Notifier().CommonMsg.Set(callback, user);
    return true;
}

// Makes no null test, in contrast to SetCommonMsgCallback: both values go on as given and the
// answer is true regardless. The target is impl_ itself and not the remote notifier.
bool BusinessManager::SetProcSrcReceiveResCallbackCallback(SrcReceiveResCallback callback,
                                                           void* user) {
    impl_->SetSrcReceiveResCallback(callback, user);
    return true;
}

// Held by the remote manager's own Exception member, not by its Notifier() as the neighbouring
// callbacks are. Look there when tracing who raises it.
bool BusinessManager::SetProcExceptionCallback(ExceptionCallback callback, void* user) {
    if (!callback || !user) return false;
    impl_->Remote().Exception.Set(callback, user);
    return true;
}

bool BusinessManager::SetProcRealPlayStatusCallback(ChannelStatusCallback callback, void* user) {
    if (!callback || !user) return false;
    impl_->Remote().Notifier().RealPlayStatus.Set(callback, user);
    return true;
}

bool BusinessManager::SetProcRealPlayGrabCallback(RealPlayGrabCallback callback, void* user) {
    if (!callback || !user) return false;
    impl_->Remote().Notifier().RealPlayGrab.Set(callback, user);
    return true;
}

bool BusinessManager::SetProcPlaybackStatusCallback(ChannelStatusCallback callback, void* user) {
    if (!callback || !user) return false;
    impl_->Remote().Notifier().PlaybackStatus.Set(callback, user);
    return true;
}

bool BusinessManager::SetProcDownloadStatusCallback(ChannelStatusCallback callback, void* user) {
    if (!callback || !user) return false;
    impl_->Remote().Notifier().DownloadStatus.Set(callback, user);
    return true;
}

bool BusinessManager::SetProcVideoCmpDownloadStatusCallback(ChannelStatusCallback callback,
                                                            void* user) {
    if (!callback || !user) return false;
    impl_->Remote().Notifier().VideoCmpDownloadStatus.Set(callback, user);
    return true;
}

// Bound to one play handle and passed straight to the net interface, so it needs a live interface
// and an existing handle. The interface reports success as 0, which is turned into true here; a
// missing interface gives false.
bool BusinessManager::SetProcYUVCallback(long playHandle, YUVCallback callback, void* user) {
    auto net = impl_->Remote().Net();
    return net && net->SetYUVCallback(playHandle, callback, user) == 0;
}

// Refuses each registration: both arguments are ignored and nothing is stored. A receiver for
// downloaded data is given to StartRecordDownload as its dataCallback.
bool BusinessManager::SetProcRecordDownloadDataCallback(RecordDownloadDataCallback /*callback*/,
                                                        void* /*user*/) {
    return false;
}

// Callbacks are kept per slot. Register under the same slot number that is later passed to
// RecordFileQuery, since both go to the same RecordFiles() object. Marks have their own object, so
// slot 1 here and slot 1 for marks are unrelated.
bool BusinessManager::SetProcRecordInfoCallback(int slot, RecordInfoCallback callback, void* user) {
    return impl_->Remote().RecordFiles().SetCallback(slot, callback, user);
}

bool BusinessManager::SetProcRecordMarkCallback(int slot, RecordMarkCallback callback, void* user) {
    return impl_->Remote().RecordMarks().SetCallback(slot, callback, user);
}

bool BusinessManager::SetProcAlarmNotifyCallback(AlarmNotifyCallback callback, void* user) {
    if (!callback || !user) return false;
    impl_->Remote().Notifier().AlarmNotify.Set(callback, user);
    return true;
}

bool BusinessManager::SetGPSInfoCallBack(GPSInfoCallback callback, void* user) {
    if (!callback || !user) return false;
    impl_->Remote().Notifier().GPSInfo.Set(callback, user);
    return true;
}

bool BusinessManager::SetProcDecStrategySynNotifyCallback(DecStrategySynNotifyCallback callback,
                                                          void* user) {
    if (!callback || !user) return false;
    impl_->Remote().Notifier().DecStrategySynNotify.Set(callback, user);
    return true;
}

// Also passes null values through without a test and returns true. The registration lives in
// impl_, beside the state that GetDecOnWallSvrImplStatus reads on request.
bool BusinessManager::SetProcDecOnWallServerStatusCallback(DecOnWallServerStatusCallback callback,
                                                           void* user) {
    impl_->DecOnWallStatus.Set(callback, user);
    return true;
}

bool BusinessManager::SetProcClientUserReLoginCallback(ClientUserReLoginCallback callback,
                                                       void* user) {
    if (!callback || !user) return false;
    impl_->Remote().Notifier().ClientUserReLogin.Set(callback, user);
    return true;
}

bool BusinessManager::SetProcForceUserOfflineCallback(ForceUserOfflineCallback callback,
                                                      void* user) {
    if (!callback || !user) return false;
    impl_->Remote().Notifier().ForceUserOffline.Set(callback, user);
    return true;
}

bool BusinessManager::SetDataUpdateNotifyCallBack(DataUpdateNotifyCallback callback, void* user) {
    if (!callback || !user) return false;
    impl_->Remote().Notifier().DataUpdateNotify.Set(callback, user);
    return true;
}

bool BusinessManager::SetProcEmergencyCallback(EmergencyCallback callback, void* user) {
    if (!callback || !user) return false;
    impl_->Remote().Notifier().Emergency.Set(callback, user);
    return true;
}

// The pair is stored in impl_ without a null test, so true says nothing about whether the callback
// can be used.
bool BusinessManager::SetProcMonitorWallResUsageCallback(MonitorWallResUsageCallback callback,
                                                         void* user) {
    impl_->WallResource.Set(callback, user);
    return true;
}

long BusinessManager::CreateServer(int protocol, int mediaPort, const char* localIp, int reserved) {
    return impl_->Remote().CreateServer(protocol, mediaPort, localIp, reserved);
}

long BusinessManager::DestroyServer() { return impl_->Remote().DestroyServer(); }

// Session calls go through the remote manager instead of WithNet, so the code for a missing
// interface is decided there and not by this class.
long BusinessManager::Login(const char* serverIp, int port, const char* userName,
                            const char* password) {
    return impl_->Remote().Login(serverIp, port, userName, password);
}

long BusinessManager::QueryUserIDInfo() {
    return WithNet([&](INetInterface& net) { return static_cast<long>(net.QueryUserIDInfo()); });
}

long BusinessManager::QueryMonitorWall() {
    return WithNet([&](INetInterface& net) { return static_cast<long>(net.QueryMonitorWall()); });
}

// The length is that of the whole buffer. WriteLocalLog, for example, passes 21 for an id of up to
// 20 characters.
long BusinessManager::GetPlatformId(char* buffer, int length) {
    return impl_->Remote().GetPlatformId(buffer, length);
}

long BusinessManager::GetUserId(char* buffer, int length) {
    return impl_->Remote().GetUserId(buffer, length);
}

long BusinessManager::Logout() { return impl_->Remote().Logout(); }

// Returns no code, so a caller cannot tell a missing login from empty strings by the call alone.
// It also hands out the password, so keep the second string out of logs and entries.
void BusinessManager::GetMyUserName(std::string& userName, std::string& password) {
    impl_->Remote().GetMyUserName(userName, password);
}

long BusinessManager::KeepAlive(int interval, int count) {
    return WithNet(
        [&](INetInterface& net) { return static_cast<long>(net.SetKeepAlive(interval, count)); });
}

long BusinessManager::StartReconnect(bool on) {
    return WithNet([&](INetInterface& net) { return static_cast<long>(net.StartReconnect(on)); });
}

long BusinessManager::StartAlarmReconnect(bool on) {
    return WithNet(
        [&](INetInterface& net) { return static_cast<long>(net.SetAlarmReconnect(on)); });
}

long BusinessManager::GetAlarmCenterSvrAddrInfo(KvDOMAIN::ServiceImplInfo& info) {
    return WithNet(
        [&](INetInterface& net) { return static_cast<long>(net.GetAlarmSvrAddrInfo(info)); });
}

long BusinessManager::QueryWebSvrAddrInfo(KvDOMAIN::WebServiceImplInfo& info) {
    return WithNet(
        [&](INetInterface& net) { return static_cast<long>(net.QueryWebSvrAddrInfo(info)); });
}

// The alarm service has a login of its own, with its own logout and its own reconnect switch,
// StartAlarmReconnect. Logging in to the platform with Login does not go through here.
long BusinessManager::LoginALarmMgr(const char* serverIp, int port, const char* userName,
                                    const char* password) {
    return impl_->Remote().LoginAlarm(serverIp, port, userName, password);
}

long BusinessManager::LogoutAlarmMgr() { return impl_->Remote().LogoutAlarm(); }

long BusinessManager::SubscribeGPSInfo(std::string cameraId, int on) {
    return WithNet(
        [&](INetInterface& net) { return static_cast<long>(net.SubscribeGPSInfo(cameraId, on)); });
}

long BusinessManager::QueryDeviceStatus() {
    return WithNet(
        [&](INetInterface& net) { return static_cast<long>(net.QueryDeviceOnLineStatus()); });
}

long BusinessManager::QueryDepartment() {
    return WithNet([&](INetInterface& net) { return static_cast<long>(net.QueryDepartment()); });
}

long BusinessManager::QueryCamera() {
    return WithNet([&](INetInterface& net) { return static_cast<long>(net.QueryCamera()); });
}

// Makes a new id for the given kind and copies it out with its terminator. A null buffer gives -5
// and one that is too small gives -9; in both cases nothing is copied, and the id just made is
// dropped, so a retry asks for another one.
long BusinessManager::GetSpaceNum(int kind, char* buffer, int length) {
    std::string id = NewSpaceId(kind);
    if (!buffer) return -5;
    // The test is >= because the terminator needs a byte too. A 20-character id with length 20 is
    // refused, while length 21 passes and 21 bytes are copied. The size is cast to long so that a
    // negative length compares as negative and is refused as well.
    if (static_cast<long>(id.size()) >= length) return -9;
    std::memcpy(buffer, id.c_str(), id.size() + 1);
    return 0;
}

long BusinessManager::SetReconnectInfo(bool enable, unsigned int interval) {
    return WithNet([&](INetInterface& net) {
        return static_cast<long>(net.SetReconnectInfo(enable, interval));
    });
}

// The callback arrives as void* and is cast back to RawDataCallback, so the compiler cannot check
// it. The caller must pass a function of exactly that type, because calling through any other
// signature is undefined. Compare the result with kErrNoNetInterface before using it in later
// calls.
long BusinessManager::StartRealPlay(const char* cameraId, long hwnd, void* rawDataCallback,
                                    void* user) {
    return WithNet([&](INetInterface& net) {
        return static_cast<long>(net.StartRealPlay(
            cameraId, hwnd, reinterpret_cast<RawDataCallback>(rawDataCallback), user));
    });
}

long BusinessManager::StopRealPlay(long playHandle) {
    return WithNet(
        [&](INetInterface& net) { return static_cast<long>(net.StopRealPlay(playHandle)); });
}

long BusinessManager::GetVideoResolution(long playHandle, Kv_VIDEO_RESOLUSTION& resolution) {
    return WithNet([&](INetInterface& net) {
        return static_cast<long>(net.GetVideoResolution(playHandle, resolution));
    });
}

long BusinessManager::GetPlayFPS(long playHandle, float& fps) {
    return WithNet(
        [&](INetInterface& net) { return static_cast<long>(net.GetPlayFPS(playHandle, fps)); });
}

long BusinessManager::GetVideoKBPS(long playHandle, float& kbps) {
    return WithNet(
        [&](INetInterface& net) { return static_cast<long>(net.GetVideoKBPS(playHandle, kbps)); });
}

long BusinessManager::GetDecodeFPS(long playHandle, float& fps) {
    return WithNet(
        [&](INetInterface& net) { return static_cast<long>(net.GetDecodeFPS(playHandle, fps)); });
}

// This overload also hands over a list of records, by reference, next to the one to start with;
// the overload below starts from the single record alone. The dataCallback has the same signature
// duty as in StartRealPlay.
long BusinessManager::StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                                    std::list<HLV_DATA_TYPE::RECORD_INFO>& records,
                                    void* dataCallback, void* user) {
    return WithNet([&](INetInterface& net) {
        return static_cast<long>(net.StartPlayback(record, position, hwnd, records,
                                                   reinterpret_cast<RawDataCallback>(dataCallback),
                                                   user));
    });
}

long BusinessManager::StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                                    void* dataCallback, void* user) {
    return WithNet([&](INetInterface& net) {
        return static_cast<long>(net.StartPlayback(
            record, position, hwnd, reinterpret_cast<RawDataCallback>(dataCallback), user));
    });
}

long BusinessManager::StopPlayback(long handle) {
    return WithNet([&](INetInterface& net) { return static_cast<long>(net.StopPlayback(handle)); });
}

// The position is 64 bits wide here but an int in StartPlayback, so a value that is valid for a
// download may not fit a playback call.
long BusinessManager::StartRecordDownload(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position,
                                          void* dataCallback, void* user) {
    return WithNet([&](INetInterface& net) {
        return static_cast<long>(net.StartRecordDownload(
            record, position, reinterpret_cast<RawDataCallback>(dataCallback), user));
    });
}

long BusinessManager::StopRecordDownload(long handle) {
    return WithNet(
        [&](INetInterface& net) { return static_cast<long>(net.StopRecordDownload(handle)); });
}

// The last argument to the net interface is fixed at 0 and callers have no way to choose it;
// CapturePic does the same.
long BusinessManager::RecordStart(long playHandle, char* path) {
    return WithNet([&](INetInterface& net) {
        return static_cast<long>(net.StartRecord(playHandle, path, 0));
    });
}

long BusinessManager::RecordStop(long playHandle) {
    return WithNet(
        [&](INetInterface& net) { return static_cast<long>(net.StopRecord(playHandle)); });
}

long BusinessManager::AudioStart(long playHandle) {
    return WithNet(
        [&](INetInterface& net) { return static_cast<long>(net.AudioOpen(playHandle)); });
}

long BusinessManager::AudioStop(long playHandle) {
    return WithNet(
        [&](INetInterface& net) { return static_cast<long>(net.AudioClose(playHandle)); });
}

bool BusinessManager::IsOpenAudio(long /*playHandle*/) { return true; }

long BusinessManager::CapturePic(long playHandle, char* path) {
    return WithNet(
        [&](INetInterface& net) { return static_cast<long>(net.CapturePic(playHandle, path, 0)); });
}

long BusinessManager::PlaybackControl(long handle, HLV_DATA_TYPE::MediaControl& control) {
    return WithNet([&](INetInterface& net) {
        return static_cast<long>(net.ControlPlayback(handle, control));
    });
}

long BusinessManager::RecordDownloadCtrl(long handle, HLV_DATA_TYPE::MediaControl& control) {
    return WithNet([&](INetInterface& net) {
        return static_cast<long>(net.RecordDownloadCtrl(handle, control));
    });
}

// The slot object gets both the condition and the step that sends it. The interface is fetched
// once beforehand, and if there is none the step answers -1 instead of kErrNoNetInterface.
long BusinessManager::RecordFileQuery(int slot, HLV_DATA_TYPE::RECORD_FILECOND* condition) {
    auto net = impl_->Remote().Net();
    // The lambda captures the local net by reference, so Query has to run it before this method
    // returns. If sending is ever deferred, the shared_ptr must be captured by value.
    return impl_->Remote().RecordFiles().Query(
        slot, condition,
        [&](HLV_DATA_TYPE::RECORD_FILECOND* c) { return net ? net->RecordFileQuery(c) : -1L; });
}

// Works as RecordFileQuery does, but on the RecordMarks() slots, so a file query and a mark query
// with the same slot number go to different objects.
long BusinessManager::RecordMarkQuery(int slot, HLV_DATA_TYPE::RECORD_MARKCOND* condition) {
    auto net = impl_->Remote().Net();
    return impl_->Remote().RecordMarks().Query(
        slot, condition,
        [&](HLV_DATA_TYPE::RECORD_MARKCOND* c) { return net ? net->RecordMarkQuery(c) : -1L; });
}

// The net call takes a list, so the mark is copied into a list of one. Whatever the interface
// changes in that list does not reach the caller's mark.
long BusinessManager::UploadRecordMark(KvDOMAIN::RecordMark& mark) {
    std::vector<KvDOMAIN::RecordMark> marks{mark};
    return WithNet([&](INetInterface& net) { return net.UploadRecordMark(marks); });
}

// Null is refused first because building a std::string from a null pointer is undefined. The -5
// comes before the interface is looked up, so it is returned even when there is no link.
long BusinessManager::DeleteRecordMark(const char* markId) {
    if (!markId) return -5;
    std::vector<std::string> ids{markId};
    return WithNet([&](INetInterface& net) { return net.DeleteRecordMark(ids); });
}

long BusinessManager::PTZControl(const char* cameraId, int command, int speed) {
    return WithNet([&](INetInterface& net) {
        return static_cast<long>(net.PTZControl(cameraId, command, speed));
    });
}

// Sends a command to the camera through the server. The locally kept presets are a separate
// matter, handled by GetPTZPreset and SetPTZPreset, so saving a preset in both places takes two
// calls.
long BusinessManager::PTZPreset(const char* cameraId, int command, int preset) {
    return WithNet([&](INetInterface& net) {
        return static_cast<long>(net.PTZPreset(cameraId, command, preset));
    });
}

long BusinessManager::PTZCruise(const char* cameraId, int command, int cruise, int value) {
    return WithNet([&](INetInterface& net) {
        return static_cast<long>(net.PTZCruise(cameraId, command, cruise, value));
    });
}

long BusinessManager::PTZTrack(const char* cameraId, int command, int track) {
    return WithNet([&](INetInterface& net) {
        return static_cast<long>(net.PTZTrack(cameraId, command, track));
    });
}

long BusinessManager::PTZScan(const char* cameraId, int command, int scan, int value) {
    return WithNet([&](INetInterface& net) {
        return static_cast<long>(net.PTZScan(cameraId, command, scan, value));
    });
}

// Reads from the local settings, so it needs no net interface, unlike the query methods around it.
int BusinessManager::ReadAlarmTypeInfo(std::vector<ALARM_TYPE_INFO>& list) {
    return impl_->System().ReadAlarmTypeInfo(list);
}

long BusinessManager::QuerySceneDir() {
    return WithNet([&](INetInterface& net) { return static_cast<long>(net.QuerySceneDir()); });
}

// Server first, cache second: if the server call fails, the cache keeps its old state and does not
// show a change the server lacks. The server's code is replaced by -1, so a missing interface
// cannot be told from a refusal.
long BusinessManager::UploadScene(int operation, std::vector<KvDOMAIN::Scene>& scenes) {
    long result = WithNet([&](INetInterface& net) { return net.UploadScene(operation, scenes); });
    if (result != 0) return -1;
    // The cache's own result becomes the return value. A nonzero code other than from the server
    // step can therefore mean that the server already has the change, and a blind retry would send
    // it twice.
    return impl_->Cache().UploadScene(operation, scenes);
}

// Same order and codes as UploadScene, applied to the cameras inside scenes. Scenes and their
// members are uploaded by separate calls, so one may succeed while the other fails.
long BusinessManager::UploadSceneCamera(int operation,
                                        std::vector<KvDOMAIN::Scene_Camera>& members) {
    long result =
        WithNet([&](INetInterface& net) { return net.UploadSceneCamera(operation, members); });
    if (result != 0) return -1;
    return impl_->Cache().UploadSceneCamera(operation, members);
}

long BusinessManager::QueryCustomGroupDirInfo() {
    return WithNet(
        [&](INetInterface& net) { return static_cast<long>(net.QueryCustomGroupDir()); });
}

// Follows the UploadScene order too: the cache is changed after the server returned 0, and its
// code is the one returned.
long BusinessManager::UploadCustomGroup(int operation, std::vector<KvDOMAIN::CustomGroup>& groups) {
    long result =
        WithNet([&](INetInterface& net) { return net.UploadCustomGroup(operation, groups); });
    if (result != 0) return -1;
    return impl_->Cache().UploadCustomGroup(operation, groups);
}

// The members of a group go up apart from the group itself. A failed server call returns -1 and
// leaves the cached members alone.
long BusinessManager::UploadCustomGroupCamera(int operation,
                                              std::vector<KvDOMAIN::Group_Camera>& members) {
    long result = WithNet(
        [&](INetInterface& net) { return net.UploadCustomGroupCamera(operation, members); });
    if (result != 0) return -1;
    return impl_->Cache().UploadCustomGroupCamera(operation, members);
}

long BusinessManager::QueryCustomGroupTempDir() { return 0; }

long BusinessManager::QueryCustomGroupTemp(const char* /*id*/) { return 0; }

long BusinessManager::QueryPrivilege(int queryType) {
    return impl_->Remote().QueryPrivilege(queryType);
}

long BusinessManager::QueryDecOutChann() {
    return WithNet([&](INetInterface& net) { return static_cast<long>(net.QueryDecOutChann()); });
}

long BusinessManager::QueryDecStrategy() {
    return WithNet([&](INetInterface& net) { return static_cast<long>(net.QueryDecStrategy()); });
}

// Differs from the scene uploads in what it returns: the server's code comes back unchanged,
// including kErrNoNetInterface, and the result of the cache update is not reported.
long BusinessManager::UploadDecStrategy(KvDOMAIN::DecStrategy& strategy) {
    std::vector<KvDOMAIN::DecStrategy> list{strategy};
    long result = WithNet([&](INetInterface& net) { return net.UploadDecStrategy(list, 0); });
    // The cache gets the caller's strategy, not the copy in the list, so changes the interface
    // makes to that copy do not get into the cache.
    if (result == 0) impl_->Cache().UploadDecStrategy(strategy);
    return result;
}

// Uses its own server call and its own cache method, distinct from those of UploadDecStrategy.
// Keep the two halves of each pair matched when changing one.
long BusinessManager::AddDecStrategy(KvDOMAIN::DecStrategy& strategy) {
    long result = WithNet([&](INetInterface& net) { return net.AddDecStrategy(strategy); });
    if (result == 0) impl_->Cache().AddDecStrategy(strategy);
    return result;
}

// The tour goes to the server and then to the cache as the same object. Since it is passed by
// reference, any field the server call fills in is seen by the cache and by the caller.
long BusinessManager::AddSpecDecOutTour(KvDOMAIN::SpecDecOutTour& tour) {
    long result = WithNet([&](INetInterface& net) { return net.AddSpecDecOutTour(tour); });
    if (result == 0) impl_->Cache().AddSpecDecOutTour(tour);
    return result;
}

long BusinessManager::AddSpecDecDisTourList(KvDOMAIN::SpecDecDisTourList& list) {
    long result = WithNet([&](INetInterface& net) { return net.AddSpecDecDisTourList(list); });
    if (result == 0) impl_->Cache().AddSpecDecDisTourList(list);
    return result;
}

// Runs a different server call and cache method from DeleteDecStrategy, which also takes a
// strategy id. The two are not interchangeable merely because their names are close.
long BusinessManager::DelDecStrategy(std::string strategyId) {
    long result = WithNet([&](INetInterface& net) { return net.DelDecStrategy(strategyId); });
    if (result == 0) impl_->Cache().DelDecStrategy(strategyId);
    return result;
}

long BusinessManager::DelDecOutTour(KvDOMAIN::SpecDecOutTourID& tourId) {
    long result = WithNet([&](INetInterface& net) { return net.DelDecOutTour(tourId); });
    if (result == 0) impl_->Cache().DelDecOutTour(tourId);
    return result;
}

long BusinessManager::DelDecDisTourList(KvDOMAIN::SpecDecDisTourIDList& idList) {
    long result = WithNet([&](INetInterface& net) { return net.DelDecDisTourList(idList); });
    if (result == 0) impl_->Cache().DelDecDisTourList(idList);
    return result;
}

// Sends the new rectangle and makes no cache change in this method, unlike the add and delete
// calls above. A successful return therefore does not by itself mean that GetDecStrategy shows the
// new position.
long BusinessManager::UpdateDecOutStrategyPos(std::string strategyId, std::string outputId,
                                              HLV_DATA_TYPE::HLV_RECT rect) {
    return WithNet([&](INetInterface& net) {
        return static_cast<long>(net.UpdateDecOutStrategyPos(strategyId, outputId, rect));
    });
}

// Null is refused with -5 before the id is put into the list for the server or handed to the
// cache. Other failures return the server's code, and the cache then keeps the strategy.
long BusinessManager::DeleteDecStrategy(const char* strategyId) {
    if (!strategyId) return -5;
    long result = WithNet([&](INetInterface& net) { return net.DeleteDecStrategy({strategyId}); });
    if (result == 0) impl_->Cache().DeleteDecStrategy(strategyId);
    return result;
}

long BusinessManager::StartDecStrategy(const char* strategyId) {
    return WithNet(
        [&](INetInterface& net) { return static_cast<long>(net.StartDecStrategy(strategyId)); });
}

long BusinessManager::StopDecStrategy(const char* strategyId) {
    return WithNet(
        [&](INetInterface& net) { return static_cast<long>(net.StopDecStrategy(strategyId)); });
}

// The cache step receives the same list, flag and text as the server, so both sides carry out the
// same replacement. The cache is skipped on any nonzero code.
long BusinessManager::ReplaceDecDisTourList(const KvDOMAIN::SpecDecDisTourList& list, bool flag,
                                            std::string text) {
    long result =
        WithNet([&](INetInterface& net) { return net.ReplaceDecDisTourList(list, flag, text); });
    if (result == 0) impl_->Cache().ReplaceDecDisTourList(list, flag, text);
    return result;
}

// Passes the switch to the server and leaves the cache alone here, as StartDecStrategy and
// StopDecStrategy do.
long BusinessManager::SetSpecDecDisStrategyAutoDec(const KvDOMAIN::SpecDecDisStrategyID& strategyId,
                                                   bool on) {
    return WithNet([&](INetInterface& net) {
        return static_cast<long>(net.SetSpecDecDisStrategyAutoDec(strategyId, on));
    });
}

long BusinessManager::Subscribe(int type, bool on) {
    return WithNet([&](INetInterface& net) { return static_cast<long>(net.Subscribe(type, on)); });
}

long BusinessManager::LockVideoChannel(long playHandle, bool lock, std::string& text) {
    return WithNet([&](INetInterface& net) {
        return static_cast<long>(net.LockVideoChannel(playHandle, lock, text));
    });
}

long BusinessManager::RequestEmergency(const char* cameraId, long value, bool on) {
    return WithNet([&](INetInterface& net) {
        return static_cast<long>(net.RequestEmergency(cameraId, value, on));
    });
}

// The control can be absent after SetTalkbackControl was given null, hence the test. The -1 is
// this class's own answer in that case.
long BusinessManager::StartTalkBack(const char* deviceId) {
    return talkback_ ? talkback_->StartTalkBack(deviceId) : -1;
}

long BusinessManager::StopTalkBack() { return talkback_ ? talkback_->StopTalkBack() : -1; }

// With no control the answer is false and deviceId is left unwritten, so clear the buffer
// beforehand if it is read without testing the result.
bool BusinessManager::IsStartTalkBack(char* deviceId, int length) {
    return talkback_ && talkback_->IsStartTalkBack(deviceId, length);
}

void BusinessManager::ResetOnlineStatus() { impl_->Status().ResetOnlineStatus(); }

void BusinessManager::StopProcOnlineStatus() { impl_->Status().StopProcOnlineStatus(); }

// Start of the cache reads. They work on what is held locally and ask the server for nothing, so
// call the matching Query method first when fresh data is needed.
void BusinessManager::GetDepartmentRsrc(std::map<std::string, KvDOMAIN::Department>& departments) {
    impl_->Cache().GetDepartmentRsrc(departments);
}

bool BusinessManager::GetDepartment(const char* id, KvDOMAIN::Department& department) {
    return impl_->Cache().GetDepartment(id, department);
}

void BusinessManager::GetCamerRsrc(std::map<std::string, KvDOMAIN::Camera>& cameras) {
    impl_->Cache().GetCamerRsrc(cameras);
}

bool BusinessManager::GetCamera(const char* id, KvDOMAIN::Camera& camera) {
    return impl_->Cache().GetCamera(id, camera);
}

bool BusinessManager::GetCameraAsset(const char* cameraId, KvDOMAIN::AssetInfo& asset) {
    return impl_->Cache().GetCameraAsset(cameraId, asset);
}

// Changes the state in the cache and sends nothing. Asking the server for an emergency is done by
// RequestEmergency, and changes are reported through the callback set with
// SetProcEmergencyCallback.
void BusinessManager::SetCameraEmergencyStatus(const char* cameraId, int state) {
    impl_->Cache().SetCameraEmergencyStatus(cameraId, state);
}

void BusinessManager::ResetAllCameraEmergencyStatus() {
    impl_->Cache().ResetAllCameraEmergencyStatus();
}

void BusinessManager::ResetCameraEmergencyStatus(const char* cameraId) {
    impl_->Cache().ResetCameraEmergencyStatus(cameraId);
}

// Fills scenes and their cameras in one call, so the caller gets both lists from the cache
// together instead of by two separate reads.
void BusinessManager::GetSceneRsrc(std::vector<KvDOMAIN::Scene>& scenes,
                                   std::vector<KvDOMAIN::Scene_Camera>& members) {
    impl_->Cache().GetSceneRsrc(scenes, members);
}

bool BusinessManager::GetScene(const char* id, KvDOMAIN::Scene& scene) {
    return impl_->Cache().GetScene(id, scene);
}

// A member is found by the pair of ids, since one camera may belong to several scenes.
bool BusinessManager::GetScene_Camera(const char* sceneId, const char* cameraId,
                                      KvDOMAIN::Scene_Camera& member) {
    return impl_->Cache().GetScene_Camera(sceneId, cameraId, member);
}

void BusinessManager::GetCustomGroupTempRsrcs(std::vector<KvDOMAIN::GroupTemplet>& templets) {
    impl_->Cache().GetCustomGroupTempRsrcs(templets);
}

void BusinessManager::GetCustomGroupRsrc(std::vector<KvDOMAIN::CustomGroup>& groups,
                                         std::vector<KvDOMAIN::Group_Camera>& members) {
    impl_->Cache().GetCustomGroupRsrc(groups, members);
}

bool BusinessManager::GetGroup_Camera(const char* groupId, const char* cameraId,
                                      KvDOMAIN::Group_Camera& member) {
    return impl_->Cache().GetGroup_Camera(groupId, cameraId, member);
}

bool BusinessManager::GetCustomGroup(const char* id, KvDOMAIN::CustomGroup& group) {
    return impl_->Cache().GetCustomGroup(id, group);
}

bool BusinessManager::GetRecordPolicy(const char* id, KvDOMAIN::RecordPolicy& policy) {
    return impl_->Cache().GetRecordPolicy(id, policy);
}

// Judged from cached privileges with no round trip to the server. The cache's long is passed on
// unchanged and is not a bool, so check the meaning of its values in the cache before testing it
// as one.
long BusinessManager::JudgePrivilege(const char* resourceId, int privilege) {
    return impl_->Cache().JudgePrivilege(resourceId, privilege);
}

long BusinessManager::JudegeClientPrivilege(int privilege) {
    return impl_->Cache().JudegeClientPrivilege(privilege);
}

bool BusinessManager::GetMonitorWall(const char* id, KvDOMAIN::MonitorWall& wall) {
    return impl_->Cache().GetMonitorWall(id, wall);
}

void BusinessManager::GetMonitorWall(std::vector<KvDOMAIN::MonitorWall>& walls) {
    impl_->Cache().GetMonitorWall(walls);
}

bool BusinessManager::GetDecOutChann(const char* id, KvDOMAIN::DecOutChann& channel) {
    return impl_->Cache().GetDecOutChann(id, channel);
}

void BusinessManager::GetDecOutChann(std::vector<KvDOMAIN::DecOutChann>& channels) {
    impl_->Cache().GetDecOutChann(channels);
}

bool BusinessManager::GetDecStrategy(const char* id, KvDOMAIN::DecStrategy& strategy) {
    return impl_->Cache().GetDecStrategy(id, strategy);
}

void BusinessManager::GetDecStrategy(std::vector<KvDOMAIN::DecStrategy>& strategies) {
    impl_->Cache().GetDecStrategy(strategies);
}

// Reads the current state on request; the callback set by SetProcDecOnWallServerStatusCallback
// reports it as an event.
bool BusinessManager::GetDecOnWallSvrImplStatus() { return impl_->DecOnWallServiceUp(); }

int BusinessManager::InitValue() { return impl_->System().InitValue(); }

int BusinessManager::SaveUserNameAndPlatformId(char* userName, char* platformId) {
    return impl_->System().SaveUserNameAndPlatformId(userName, platformId);
}

int BusinessManager::GetUserVerifyCode(char* userName, char* platformId, int& code) {
    return impl_->System().GetUserVerifyCode(userName, platformId, code);
}

int BusinessManager::GetAllCavel(std::vector<KvDOMAIN::Cavel>& list) {
    return impl_->System().GetAllCavel(list);
}

// The lookup is written as an argument, so it has finished before WithFolderDefault starts and can
// judge the lookup's code together with the entry. The number is turned into its key by
// GetCavelKey, so this overload and the one taking a key use the same defaults.
int BusinessManager::GetCavel(int id, KvDOMAIN::Cavel& entry) {
    return DBCONFIG::WithFolderDefault(GetCavelKey(id), impl_->System().GetCavel(id, entry), entry);
}

// The key is used directly for both the lookup and the default. Calling System().GetCavel instead
// would leave out the default step.
int BusinessManager::GetCavel(char* key, KvDOMAIN::Cavel& entry) {
    return DBCONFIG::WithFolderDefault(key, impl_->System().GetCavel(key, entry), entry);
}

int BusinessManager::LoadAllCavel(int userNo) { return impl_->System().LoadAllCavel(userNo); }

int BusinessManager::SetAllCavel(std::vector<KvDOMAIN::Cavel>& list) {
    return impl_->System().SetAllCavel(list);
}

// Reports nothing back to the caller. Use the overload taking an entry when the result code is
// needed.
void BusinessManager::SetCavel(int id, KvDOMAIN::Cavel value) {
    impl_->System().SetCavel(id, value);
}

int BusinessManager::SetCavel(KvDOMAIN::Cavel& entry, int unused) {
    return impl_->System().SetCavel(entry, unused);
}

int BusinessManager::SaveAlarmSoundConfig(int alarmType, std::string soundFile) {
    return impl_->System().SaveAlarmSoundConfig(alarmType, soundFile);
}

int BusinessManager::SaveCavel() { return impl_->System().SaveCavel(); }

// Two output buffers are filled by one call, each with its own length; do not pass one length for
// both unless the buffers are equal in size.
int BusinessManager::GetOEMConfigInfo(int oemType, int key, char* buffer, int length, char* second,
                                      int secondLength) {
    return impl_->System().GetOEMConfigInfo(oemType, key, buffer, length, second, secondLength);
}

int BusinessManager::GetSkinPath(std::string& path) { return impl_->System().GetSkinPath(path); }

int BusinessManager::SetSkinPath(std::string& path) { return impl_->System().SetSkinPath(path); }

// Takes no arguments and returns just a code, so the rows are not delivered here. They are read
// with GetViewStatusList or GetViewStatus and edited with the methods below, and SavePreviewData
// is the separate saving call.
int BusinessManager::GetPreviewData() { return impl_->System().GetPreviewData(); }

int BusinessManager::GetViewStatusList(std::vector<KvDOMAIN::ViewStatus>& list) {
    return impl_->System().GetViewStatusList(list);
}

bool BusinessManager::GetViewStatus(const char* id, KvDOMAIN::ViewStatus& view) {
    return impl_->System().GetViewStatus(id, view);
}

// The view is taken by value, so what the settings object does to it is not seen by the caller.
void BusinessManager::AddViewStatus(KvDOMAIN::ViewStatus view) {
    impl_->System().AddViewStatus(view);
}

void BusinessManager::DeleteViewStatus(KvDOMAIN::ViewStatus view) {
    impl_->System().DeleteViewStatus(view);
}

void BusinessManager::SetViewStatus(KvDOMAIN::ViewStatus view) {
    impl_->System().SetViewStatus(view);
}

void BusinessManager::SetViewStatusList(std::vector<KvDOMAIN::ViewStatus>& list) {
    impl_->System().SetViewStatusList(list);
}

int BusinessManager::SavePreviewData() { return impl_->System().SavePreviewData(); }

// The same division as for the views: this call returns a code, GetDownloadInfoList delivers the
// rows, and SetDownloadInfoList and SaveAllDownloadInfo are two separate steps.
int BusinessManager::GetAllDownloadInfo() { return impl_->System().GetAllDownloadInfo(); }

int BusinessManager::GetDownloadInfoList(std::vector<KvDOMAIN::DownloadInfo>& list) {
    return impl_->System().GetDownloadInfoList(list);
}

void BusinessManager::SetDownloadInfoList(std::vector<KvDOMAIN::DownloadInfo>& list) {
    impl_->System().SetDownloadInfoList(list);
}

int BusinessManager::SaveAllDownloadInfo() { return impl_->System().SaveAllDownloadInfo(); }

int BusinessManager::GetAutoLoginInfo(KvDOMAIN::LoginInfo& info) {
    return impl_->System().GetAutoLoginInfo(info);
}

int BusinessManager::SaveAutoLoginInfo(KvDOMAIN::LoginInfo info) {
    return impl_->System().SaveAutoLoginInfo(info);
}

int BusinessManager::EnableAutoLogin(int on) { return impl_->System().EnableAutoLogin(on); }

// The flag is delivered through the reference and the int is the code from the settings object. Do
// not use the return value as the yes or no; GetSystemAutoUpdate has the same form.
int BusinessManager::IsAutoLogin(int& on) { return impl_->System().IsAutoLogin(on); }

int BusinessManager::SaveLoginUserName(char* userName) {
    return impl_->System().SaveLoginUserName(userName);
}

int BusinessManager::GetLoginUserNameList(std::vector<std::string>& names) {
    return impl_->System().GetLoginUserNameList(names);
}

int BusinessManager::GetSystemAutoUpdate(int& on) {
    return impl_->System().GetSystemAutoUpdate(on);
}

int BusinessManager::SaveSystemAutoUpdate(int& on) {
    return impl_->System().SaveSystemAutoUpdate(on);
}

int BusinessManager::GetPTZPreset(const char* cameraId, std::vector<KvDOMAIN::CameraPreset>& list) {
    return impl_->System().GetPTZPreset(cameraId, list);
}

// Goes to the local settings and moves no camera. PTZPreset is the call that sends a command.
int BusinessManager::SetPTZPreset(KvDOMAIN::CameraPreset preset) {
    return impl_->System().SetPTZPreset(preset);
}

int BusinessManager::RemovePTZPreset(const char* cameraId, int preset) {
    return impl_->System().RemovePTZPreset(cameraId, preset);
}

int BusinessManager::GetPTZTour(const char* cameraId, int tour,
                                std::vector<KvDOMAIN::CameraTour>& list) {
    return impl_->System().GetPTZTour(cameraId, tour, list);
}

int BusinessManager::AddPTZPresetToPTZTour(KvDOMAIN::CameraTour point) {
    return impl_->System().AddPTZPresetToPTZTour(point);
}

// Takes out the points of one preset within one tour, named by camera, tour and preset together;
// RemoveAllPTZPresetOfPTZTour needs no preset because it addresses the whole tour.
int BusinessManager::RemovePTZPresetFromPTZTour(const char* cameraId, int tour, int preset) {
    return impl_->System().RemovePTZPresetFromPTZTour(cameraId, tour, preset);
}

int BusinessManager::RemoveAllPTZPresetOfPTZTour(const char* cameraId, int tour) {
    return impl_->System().RemoveAllPTZPresetOfPTZTour(cameraId, tour);
}

int BusinessManager::GetPTZTrack(const char* cameraId, std::vector<KvDOMAIN::CameraTrack>& list) {
    return impl_->System().GetPTZTrack(cameraId, list);
}

int BusinessManager::SetPTZTrack(KvDOMAIN::CameraTrack track) {
    return impl_->System().SetPTZTrack(track);
}

int BusinessManager::RemoveTrack(const char* cameraId, int track) {
    return impl_->System().RemoveTrack(cameraId, track);
}

int BusinessManager::GetPTZScan(const char* cameraId, std::vector<KvDOMAIN::CameraScan>& list) {
    return impl_->System().GetPTZScan(cameraId, list);
}

int BusinessManager::SetPTZScan(KvDOMAIN::CameraScan scan) {
    return impl_->System().SetPTZScan(scan);
}

int BusinessManager::RemovePTZScan(const char* cameraId, int scan) {
    return impl_->System().RemovePTZScan(cameraId, scan);
}

// Comparer settings go through Comparer(), which has a database of its own, so OpenVideoComparerDB
// is the open call that matters here and not OpenLocalDB.
int BusinessManager::SetAllVideoComparerConfig(std::vector<std::string>& cameraIds) {
    return impl_->Comparer().SetAllVideoComparerConfig(cameraIds);
}

int BusinessManager::SetVideoComparerConfig(std::string& cameraId) {
    return impl_->Comparer().SetVideoComparerConfig(cameraId);
}

int BusinessManager::GetAllVideoComparerConfig(std::vector<std::string>& cameraIds) {
    return impl_->Comparer().GetAllVideoComparerConfig(cameraIds);
}

int BusinessManager::DeleteVideoComparerConfig(std::string& cameraId) {
    return impl_->Comparer().DeleteVideoComparerConfig(cameraId);
}

int BusinessManager::SetComparerRecordConfig(CComparerInfo& record) {
    return impl_->Comparer().SetComparerRecordConfig(record);
}

int BusinessManager::GetComparerRecordConfig(std::string& cameraId,
                                             std::vector<CComparerInfo>& records) {
    return impl_->Comparer().GetComparerRecordConfig(cameraId, records);
}

int BusinessManager::GetAllComparerRecordConfig(std::vector<CComparerInfo>& records) {
    return impl_->Comparer().GetAllComparerRecordConfig(records);
}

// A record is addressed by camera, start and end time together, with the times given as text. They
// should be passed in the form in which GetComparerRecordConfig returned them.
int BusinessManager::DeleteComparerRecordInfo(std::string& cameraId, std::string& startTime,
                                              std::string& endTime) {
    return impl_->Comparer().DeleteComparerRecordInfo(cameraId, startTime, endTime);
}

// The stored path is looked up first, and WithComparerDefault then receives the code and the path,
// as GetCavel does with its folder default. Reading the path directly from Comparer() would skip
// that step.
int BusinessManager::GetComparerRecordPath(std::string& path) {
    return DBCONFIG::WithComparerDefault(impl_->Comparer().GetComparerRecordPath(path), path);
}

int BusinessManager::SetComparerRecordPath(std::string& path) {
    return impl_->Comparer().SetComparerRecordPath(path);
}

// Passes no user id, in contrast to the range form of GetLocalLog, so the range is not narrowed to
// the current user here. The limits follow the local-time convention of WriteLocalLog.
long BusinessManager::DeleteLocalLog(uint64_t start, uint64_t end) {
    ILocalLogDataManager* log = impl_->LocalLog();
    return log ? log->DeleteLocalLog(start, end) : -5;
}

long BusinessManager::DeleteLocalLog(long id) {
    ILocalLogDataManager* log = impl_->LocalLog();
    return log ? log->DeleteLocalLog(id) : -5;
}

// Alarm notices are kept through the log manager, so they share its -5 when it is absent.
// ClearAlarmInfoLog is the call that clears them, separate from DeleteLocalLog.
int BusinessManager::WriteClientTriggerInfo(KvDOMAIN::ClientTriggerInfo& notice) {
    ILocalLogDataManager* log = impl_->LocalLog();
    return log ? log->WriteClientTriggerInfo(notice) : -5;
}

int BusinessManager::GetClientTriggerDevList(std::string& deviceId,
                                             std::vector<std::string>& cameras) {
    ILocalLogDataManager* log = impl_->LocalLog();
    return log ? log->GetClientTriggerDevList(deviceId, cameras) : -5;
}

int BusinessManager::ClearAlarmInfoLog() {
    ILocalLogDataManager* log = impl_->LocalLog();
    return log ? log->ClearAlarmInfoLog() : -5;
}

// Keep the returned number: removal goes by this key and not by the listener pointer. It is
// narrowed to int here and widened to long again in RemoveDataUpdateListener.
int BusinessManager::AddDataUpdateListener(IDataUpdateListener* listener) {
    return static_cast<int>(impl_->Data().AddDataUpdateListener(listener));
}

IDataUpdateListener* BusinessManager::RemoveDataUpdateListener(long key) {
    return impl_->Data().RemoveListener(key);
}

// Registered with Status(), not Data(), so its keys belong to a different set. A key from here
// must go to RemoveDeviceStatusListener and not to RemoveDataUpdateListener.
int BusinessManager::AddDeviceStatusListener(IEncoderOnlineListener* listener) {
    return static_cast<int>(impl_->Status().AddDeviceStatusListener(listener));
}

// Returns the listener pointer that Status() gives for the key, which lets a caller that kept just
// the number get its object back.
IEncoderOnlineListener* BusinessManager::RemoveDeviceStatusListener(long key) {
    return impl_->Status().RemoveDeviceStatusListener(key);
}
