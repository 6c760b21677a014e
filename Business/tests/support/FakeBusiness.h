#pragma once
// A scriptable stand-in for the business library, for the tests of window code: every
// operation answers at once with a scripted result (0 or true unless set, or set for given
// leading arguments), each call is recorded with its arguments as values (FakeCall), the
// registered callbacks and listeners are fired on demand or posted to the double's own notice
// thread, and the caches, settings and stored records are plain members a test fills.
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Business/IBusiness.h"
#include "Business/ITalkbackStatusSource.h"
#include "Business/tests/support/FakeCall.h"
#include "Business/tests/support/FakeNoticeThread.h"

class FakeBusiness : public IBusiness, public ITalkbackStatusSource {
public:
    template <typename F>
    struct Slot {
        F Function = nullptr;
        void* User = nullptr;
    };

    FakeBusiness() = default;
    // Stops the notice thread first: nothing is delivered once the double starts to go.
    ~FakeBusiness() override;
    FakeBusiness(const FakeBusiness&) = delete;
    FakeBusiness& operator=(const FakeBusiness&) = delete;

    // Scripting and inspection.
    void SetResult(const std::string& operation, long result);
    void SetBoolResult(const std::string& operation, bool result);
    // The result for calls whose first arguments equal the keys ({"cam-2"}, {8}, {"cam-1", 3});
    // the latest matching rule wins over the operation's result.
    void SetResultFor(const std::string& operation, std::vector<FakeKey> leading, long result);
    void SetBoolResultFor(const std::string& operation, std::vector<FakeKey> leading, bool result);
    // Results the next calls get, one each in order, before any other rule (query ids ...).
    void SetResultSequence(const std::string& operation, std::vector<long> results);
    // Every call in the order received: names only, or whole records.
    std::vector<std::string> Calls() const;
    std::vector<FakeCall> CallsOf(const std::string& operation) const;
    // An empty record (no operation) when the operation was not called.
    FakeCall LastCall(const std::string& operation) const;
    int CallCount(const std::string& operation) const;
    void ClearCalls();

    // Delivered from the double's own thread, in the order posted, to the callback registered
    // when each is delivered; the rows are copies.
    void PostRecordInfo(int querySlot, const std::string& cameraId, int request, int value,
                        int total, std::vector<KvDOMAIN::RecordInfo> rows);
    void PostRecordMark(int querySlot, const std::string& cameraId, int request, int value,
                        int total, std::vector<KvDOMAIN::RecordMark> rows);
    void PostPlaybackStatus(long handle, int status);
    void PostDownloadStatus(long handle, int status);
    void PostTalkbackStatus(long handle, int status);
    // Everything posted has been delivered.
    bool NoticesDelivered() const { return notices_.Idle(); }
    std::thread::id NoticeThreadId() const { return notices_.Id(); }

    // Fire the callback registered for each notice; -1 (or nothing) when none is registered.
    long FireCommonMsg(int type, std::string& text);
    long FireSrcReceiveRes(int kind, int result);
    long FireException(int kind, int code);
    long FireRealPlayStatus(long handle, int status);
    long FireRealPlayGrab(KvDOMAIN::GrabDeviceInfo& info);
    long FirePlaybackStatus(long handle, int status);
    long FireDownloadStatus(long handle, int status);
    long FireVideoCmpDownloadStatus(long handle, int status);
    void FireYUV(long playHandle, long handle, const char* data, unsigned int length, long width,
                 long height);
    long FireRecordDownloadData(long handle, unsigned long kind, unsigned char* data,
                                unsigned long length);
    // The data function StartRecordDownload was given, as the business library calls it (the
    // net interface's raw data type); -1 when no download of that handle was started.
    using DownloadDataFunction = void (*)(long handle, int extValue, char payloadType,
                                          const char* data, int length, void* user);
    long FeedDownloadData(long handle, const char* data, int length);
    long FireRecordInfo(int querySlot, const char* cameraId, int request, int value, int total,
                        std::vector<KvDOMAIN::RecordInfo>& rows);
    long FireRecordMark(int querySlot, const char* cameraId, int request, int value, int total,
                        std::vector<KvDOMAIN::RecordMark>& rows);
    long FireAlarmNotify(int code, KvDOMAIN::ClientTriggerInfo& info);
    long FireGPSInfo(std::string first, std::string second);
    long FireDecStrategySynNotify(int first, int second,
                                  std::vector<KvDOMAIN::DecStrategySyncInfo>& list);
    long FireDecOnWallServerStatus(int status);
    long FireClientUserReLogin(KvDOMAIN::ClientUserReLoginInfo info);
    long FireForceUserOffline(int minutes, int reason);
    long FireDataUpdateNotify(int module, int operation, int dataType);
    long FireEmergency(const char* cameraId, int state);
    long FireMonitorWallResUsage(int kind, int result, std::string& text);
    long FireTalkbackStatus(long handle, int status);
    // Tell the registered listeners, as the business library does: a data-update listener
    // hears only the types it wants and is dropped when it answers non-zero.
    void FireDataUpdate(UpdateDataType& event);
    void FireEncoderOnline(const char* deviceId, int status);
    bool HasDataUpdateListener(long key) const;
    // Run on the registering thread just after a data-update listener is added, as a notice
    // of the cache's worker may come then.
    std::function<void(IDataUpdateListener*)> OnDataListenerAdded;
    bool HasDeviceStatusListener(long key) const;

    bool SetCommonMsgCallback(CommonMsgCallback callback, void* user) override;
    bool SetProcSrcReceiveResCallbackCallback(SrcReceiveResCallback callback, void* user) override;
    bool SetProcExceptionCallback(ExceptionCallback callback, void* user) override;
    bool SetProcRealPlayStatusCallback(ChannelStatusCallback callback, void* user) override;
    bool SetProcRealPlayGrabCallback(RealPlayGrabCallback callback, void* user) override;
    bool SetProcPlaybackStatusCallback(ChannelStatusCallback callback, void* user) override;
    bool SetProcDownloadStatusCallback(ChannelStatusCallback callback, void* user) override;
    bool SetProcVideoCmpDownloadStatusCallback(ChannelStatusCallback callback, void* user) override;
    bool SetProcYUVCallback(long playHandle, YUVCallback callback, void* user) override;
    bool SetProcRecordDownloadDataCallback(RecordDownloadDataCallback callback,
                                           void* user) override;
    bool SetProcRecordInfoCallback(int slot, RecordInfoCallback callback, void* user) override;
    bool SetProcRecordMarkCallback(int slot, RecordMarkCallback callback, void* user) override;
    bool SetProcAlarmNotifyCallback(AlarmNotifyCallback callback, void* user) override;
    bool SetGPSInfoCallBack(GPSInfoCallback callback, void* user) override;
    bool SetProcDecStrategySynNotifyCallback(DecStrategySynNotifyCallback callback,
                                             void* user) override;
    bool SetProcDecOnWallServerStatusCallback(DecOnWallServerStatusCallback callback,
                                              void* user) override;
    bool SetProcClientUserReLoginCallback(ClientUserReLoginCallback callback, void* user) override;
    bool SetProcForceUserOfflineCallback(ForceUserOfflineCallback callback, void* user) override;
    bool SetDataUpdateNotifyCallBack(DataUpdateNotifyCallback callback, void* user) override;
    bool SetProcEmergencyCallback(EmergencyCallback callback, void* user) override;
    bool SetProcMonitorWallResUsageCallback(MonitorWallResUsageCallback callback,
                                            void* user) override;
    long CreateServer(int protocol, int mediaPort, const char* localIp, int reserved) override;
    long DestroyServer() override;
    long Login(const char* serverIp, int port, const char* userName, const char* password) override;
    long QueryUserIDInfo() override;
    long QueryMonitorWall() override;
    long GetPlatformId(char* buffer, int length) override;
    long GetUserId(char* buffer, int length) override;
    long Logout() override;
    void GetMyUserName(std::string& userName, std::string& password) override;
    long KeepAlive(int interval, int count) override;
    long StartReconnect(bool on) override;
    long StartAlarmReconnect(bool on) override;
    long GetAlarmCenterSvrAddrInfo(KvDOMAIN::ServiceImplInfo& info) override;
    long QueryWebSvrAddrInfo(KvDOMAIN::WebServiceImplInfo& info) override;
    long LoginALarmMgr(const char* serverIp, int port, const char* userName,
                       const char* password) override;
    long LogoutAlarmMgr() override;
    long SubscribeGPSInfo(std::string cameraId, int on) override;
    long QueryDeviceStatus() override;
    long QueryDepartment() override;
    long QueryCamera() override;
    long GetSpaceNum(int kind, char* buffer, int length) override;
    long SetReconnectInfo(bool enable, unsigned int interval) override;
    long StartRealPlay(const char* cameraId, long hwnd, void* rawDataCallback, void* user) override;
    long StopRealPlay(long playHandle) override;
    long GetVideoResolution(long playHandle, Kv_VIDEO_RESOLUSTION& resolution) override;
    long GetPlayFPS(long playHandle, float& fps) override;
    long GetVideoKBPS(long playHandle, float& kbps) override;
    long GetDecodeFPS(long playHandle, float& fps) override;
    long StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                       std::list<HLV_DATA_TYPE::RECORD_INFO>& records, void* dataCallback,
                       void* user) override;
    long StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                       void* dataCallback, void* user) override;
    long StopPlayback(long handle) override;
    long StartRecordDownload(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position, void* dataCallback,
                             void* user) override;
    long StopRecordDownload(long handle) override;
    long RecordStart(long playHandle, char* path) override;
    long RecordStop(long playHandle) override;
    long AudioStart(long playHandle) override;
    long AudioStop(long playHandle) override;
    bool IsOpenAudio(long playHandle) override;
    long CapturePic(long playHandle, char* path) override;
    long PlaybackControl(long handle, HLV_DATA_TYPE::MediaControl& control) override;
    long RecordDownloadCtrl(long handle, HLV_DATA_TYPE::MediaControl& control) override;
    long RecordFileQuery(int slot, HLV_DATA_TYPE::RECORD_FILECOND* condition) override;
    long RecordMarkQuery(int slot, HLV_DATA_TYPE::RECORD_MARKCOND* condition) override;
    long UploadRecordMark(KvDOMAIN::RecordMark& mark) override;
    long DeleteRecordMark(const char* markId) override;
    long PTZControl(const char* cameraId, int command, int speed) override;
    long PTZPreset(const char* cameraId, int command, int preset) override;
    long PTZCruise(const char* cameraId, int command, int cruise, int value) override;
    long PTZTrack(const char* cameraId, int command, int track) override;
    long PTZScan(const char* cameraId, int command, int scan, int value) override;
    int ReadAlarmTypeInfo(std::vector<ALARM_TYPE_INFO>& list) override;
    long QuerySceneDir() override;
    long UploadScene(int operation, std::vector<KvDOMAIN::Scene>& scenes) override;
    long UploadSceneCamera(int operation, std::vector<KvDOMAIN::Scene_Camera>& members) override;
    long QueryCustomGroupDirInfo() override;
    long UploadCustomGroup(int operation, std::vector<KvDOMAIN::CustomGroup>& groups) override;
    long UploadCustomGroupCamera(int operation,
                                 std::vector<KvDOMAIN::Group_Camera>& members) override;
    long QueryCustomGroupTempDir() override;
    long QueryCustomGroupTemp(const char* id) override;
    long QueryPrivilege(int queryType) override;
    long QueryDecOutChann() override;
    long QueryDecStrategy() override;
    long UploadDecStrategy(KvDOMAIN::DecStrategy& strategy) override;
    long AddDecStrategy(KvDOMAIN::DecStrategy& strategy) override;
    long AddSpecDecOutTour(KvDOMAIN::SpecDecOutTour& tour) override;
    long AddSpecDecDisTourList(KvDOMAIN::SpecDecDisTourList& list) override;
    long DelDecStrategy(std::string strategyId) override;
    long DelDecOutTour(KvDOMAIN::SpecDecOutTourID& tourId) override;
    long DelDecDisTourList(KvDOMAIN::SpecDecDisTourIDList& idList) override;
    long UpdateDecOutStrategyPos(std::string strategyId, std::string outputId,
                                 HLV_DATA_TYPE::HLV_RECT rect) override;
    long DeleteDecStrategy(const char* strategyId) override;
    long StartDecStrategy(const char* strategyId) override;
    long StopDecStrategy(const char* strategyId) override;
    long ReplaceDecDisTourList(const KvDOMAIN::SpecDecDisTourList& list, bool flag,
                               std::string text) override;
    long SetSpecDecDisStrategyAutoDec(const KvDOMAIN::SpecDecDisStrategyID& strategyId,
                                      bool on) override;
    long Subscribe(int type, bool on) override;
    long LockVideoChannel(long playHandle, bool lock, std::string& text) override;
    long RequestEmergency(const char* cameraId, long value, bool on) override;
    long StartTalkBack(const char* deviceId) override;
    long StopTalkBack() override;
    bool IsStartTalkBack(char* deviceId, int length) override;
    void ResetOnlineStatus() override;
    void StopProcOnlineStatus() override;
    void GetDepartmentRsrc(std::map<std::string, KvDOMAIN::Department>& departments) override;
    bool GetDepartment(const char* id, KvDOMAIN::Department& department) override;
    void GetCamerRsrc(std::map<std::string, KvDOMAIN::Camera>& cameras) override;
    bool GetCamera(const char* id, KvDOMAIN::Camera& camera) override;
    bool GetCameraAsset(const char* cameraId, KvDOMAIN::AssetInfo& asset) override;
    void SetCameraEmergencyStatus(const char* cameraId, int state) override;
    void ResetAllCameraEmergencyStatus() override;
    void ResetCameraEmergencyStatus(const char* cameraId) override;
    void GetSceneRsrc(std::vector<KvDOMAIN::Scene>& scenes,
                      std::vector<KvDOMAIN::Scene_Camera>& members) override;
    bool GetScene(const char* id, KvDOMAIN::Scene& scene) override;
    bool GetScene_Camera(const char* sceneId, const char* cameraId,
                         KvDOMAIN::Scene_Camera& member) override;
    void GetCustomGroupTempRsrcs(std::vector<KvDOMAIN::GroupTemplet>& templets) override;
    void GetCustomGroupRsrc(std::vector<KvDOMAIN::CustomGroup>& groups,
                            std::vector<KvDOMAIN::Group_Camera>& members) override;
    bool GetGroup_Camera(const char* groupId, const char* cameraId,
                         KvDOMAIN::Group_Camera& member) override;
    bool GetCustomGroup(const char* id, KvDOMAIN::CustomGroup& group) override;
    bool GetRecordPolicy(const char* id, KvDOMAIN::RecordPolicy& policy) override;
    long JudgePrivilege(const char* resourceId, int privilege) override;
    long JudegeClientPrivilege(int privilege) override;
    bool GetMonitorWall(const char* id, KvDOMAIN::MonitorWall& wall) override;
    void GetMonitorWall(std::vector<KvDOMAIN::MonitorWall>& walls) override;
    bool GetDecOutChann(const char* id, KvDOMAIN::DecOutChann& channel) override;
    void GetDecOutChann(std::vector<KvDOMAIN::DecOutChann>& channels) override;
    bool GetDecStrategy(const char* id, KvDOMAIN::DecStrategy& strategy) override;
    void GetDecStrategy(std::vector<KvDOMAIN::DecStrategy>& strategies) override;
    bool GetDecOnWallSvrImplStatus() override;
    int InitValue() override;
    int SaveUserNameAndPlatformId(char* userName, char* platformId) override;
    int GetUserVerifyCode(char* userName, char* platformId, int& code) override;
    int GetAllCavel(std::vector<KvDOMAIN::Cavel>& list) override;
    int GetCavel(int id, KvDOMAIN::Cavel& entry) override;
    int GetCavel(char* key, KvDOMAIN::Cavel& entry) override;
    int LoadAllCavel(int userNo) override;
    int SetAllCavel(std::vector<KvDOMAIN::Cavel>& list) override;
    void SetCavel(int id, KvDOMAIN::Cavel value) override;
    int SetCavel(KvDOMAIN::Cavel& entry, int unused) override;
    int SaveAlarmSoundConfig(int alarmType, std::string soundFile) override;
    int SaveCavel() override;
    int GetOEMConfigInfo(int oemType, int key, char* buffer, int length, char* second,
                         int secondLength) override;
    int GetSkinPath(std::string& path) override;
    int SetSkinPath(std::string& path) override;
    int GetPreviewData() override;
    int GetViewStatusList(std::vector<KvDOMAIN::ViewStatus>& list) override;
    bool GetViewStatus(const char* id, KvDOMAIN::ViewStatus& view) override;
    void AddViewStatus(KvDOMAIN::ViewStatus view) override;
    void DeleteViewStatus(KvDOMAIN::ViewStatus view) override;
    void SetViewStatus(KvDOMAIN::ViewStatus view) override;
    void SetViewStatusList(std::vector<KvDOMAIN::ViewStatus>& list) override;
    int SavePreviewData() override;
    int GetAllDownloadInfo() override;
    int GetDownloadInfoList(std::vector<KvDOMAIN::DownloadInfo>& list) override;
    void SetDownloadInfoList(std::vector<KvDOMAIN::DownloadInfo>& list) override;
    int SaveAllDownloadInfo() override;
    int GetAutoLoginInfo(KvDOMAIN::LoginInfo& info) override;
    int SaveAutoLoginInfo(KvDOMAIN::LoginInfo info) override;
    int EnableAutoLogin(int on) override;
    int IsAutoLogin(int& on) override;
    int SaveLoginUserName(char* userName) override;
    int GetLoginUserNameList(std::vector<std::string>& names) override;
    int GetSystemAutoUpdate(int& on) override;
    int SaveSystemAutoUpdate(int& on) override;
    int GetPTZPreset(const char* cameraId, std::vector<KvDOMAIN::CameraPreset>& list) override;
    int SetPTZPreset(KvDOMAIN::CameraPreset preset) override;
    int RemovePTZPreset(const char* cameraId, int preset) override;
    int GetPTZTour(const char* cameraId, int tour,
                   std::vector<KvDOMAIN::CameraTour>& list) override;
    int AddPTZPresetToPTZTour(KvDOMAIN::CameraTour point) override;
    int RemovePTZPresetFromPTZTour(const char* cameraId, int tour, int preset) override;
    int RemoveAllPTZPresetOfPTZTour(const char* cameraId, int tour) override;
    int GetPTZTrack(const char* cameraId, std::vector<KvDOMAIN::CameraTrack>& list) override;
    int SetPTZTrack(KvDOMAIN::CameraTrack track) override;
    int RemoveTrack(const char* cameraId, int track) override;
    int GetPTZScan(const char* cameraId, std::vector<KvDOMAIN::CameraScan>& list) override;
    int SetPTZScan(KvDOMAIN::CameraScan scan) override;
    int RemovePTZScan(const char* cameraId, int scan) override;
    int SetAllVideoComparerConfig(std::vector<std::string>& cameraIds) override;
    int SetVideoComparerConfig(std::string& cameraId) override;
    int GetAllVideoComparerConfig(std::vector<std::string>& cameraIds) override;
    int DeleteVideoComparerConfig(std::string& cameraId) override;
    int SetComparerRecordConfig(CComparerInfo& record) override;
    int GetComparerRecordConfig(std::string& cameraId,
                                std::vector<CComparerInfo>& records) override;
    int GetAllComparerRecordConfig(std::vector<CComparerInfo>& records) override;
    int DeleteComparerRecordInfo(std::string& cameraId, std::string& startTime,
                                 std::string& endTime) override;
    int GetComparerRecordPath(std::string& path) override;
    int SetComparerRecordPath(std::string& path) override;
    void WriteDebugLog(eLogLevel level, const char* format, ...) override
        __attribute__((format(printf, 3, 4)));
    long WriteLocalLog(CLocalLogInfo& entry) override;
    long GetLocalLog(char* user, long type, long logType, uint64_t start, uint64_t end,
                     std::vector<CLocalLogInfo>& list) override;
    long GetLocalLog(int id, KvDOMAIN::LocalLogInfo& info) override;
    long GetLocalLog(uint64_t start, uint64_t end,
                     std::vector<KvDOMAIN::LocalLogInfo>& list) override;
    long GetLocalLog(uint64_t start, std::vector<KvDOMAIN::LocalLogInfo>& list) override;
    long GetLocalLog(std::vector<KvDOMAIN::LocalLogInfo>& list) override;
    long DeleteLocalLog(uint64_t start, uint64_t end) override;
    long DeleteLocalLog(long id) override;
    int WriteClientTriggerInfo(KvDOMAIN::ClientTriggerInfo& notice) override;
    int GetClientTriggerDevList(std::string& deviceId, std::vector<std::string>& cameras) override;
    int ClearAlarmInfoLog() override;
    int AddDataUpdateListener(IDataUpdateListener* listener) override;
    IDataUpdateListener* RemoveDataUpdateListener(long key) override;
    int AddDeviceStatusListener(IEncoderOnlineListener* listener) override;
    IEncoderOnlineListener* RemoveDeviceStatusListener(long key) override;
    // As the business manager: false when either is null.
    bool SetTalkbackStatusCallback(ChannelStatusCallback callback, void* user) override;

    // Callback slots as registered; guarded by lock_.
    Slot<CommonMsgCallback> CommonMsg;                          // guarded by lock_
    Slot<SrcReceiveResCallback> SrcReceiveRes;                  // guarded by lock_
    Slot<ExceptionCallback> Exception;                          // guarded by lock_
    Slot<ChannelStatusCallback> RealPlayStatus;                 // guarded by lock_
    Slot<RealPlayGrabCallback> RealPlayGrab;                    // guarded by lock_
    Slot<ChannelStatusCallback> PlaybackStatus;                 // guarded by lock_
    Slot<ChannelStatusCallback> DownloadStatus;                 // guarded by lock_
    Slot<ChannelStatusCallback> VideoCmpDownloadStatus;         // guarded by lock_
    std::map<long, Slot<YUVCallback>> YUVSlots;                 // guarded by lock_
    Slot<RecordDownloadDataCallback> RecordDownloadData;        // guarded by lock_
    std::map<int, Slot<RecordInfoCallback>> RecordInfoSlots;    // guarded by lock_
    std::map<int, Slot<RecordMarkCallback>> RecordMarkSlots;    // guarded by lock_
    Slot<AlarmNotifyCallback> AlarmNotify;                      // guarded by lock_
    Slot<GPSInfoCallback> GPSInfo;                              // guarded by lock_
    Slot<DecStrategySynNotifyCallback> DecStrategySynNotify;    // guarded by lock_
    Slot<DecOnWallServerStatusCallback> DecOnWallServerStatus;  // guarded by lock_
    Slot<ClientUserReLoginCallback> ClientUserReLogin;          // guarded by lock_
    Slot<ForceUserOfflineCallback> ForceUserOffline;            // guarded by lock_
    Slot<DataUpdateNotifyCallback> DataUpdateNotify;            // guarded by lock_
    Slot<EmergencyCallback> Emergency;                          // guarded by lock_
    Slot<MonitorWallResUsageCallback> MonitorWallResUsage;      // guarded by lock_
    Slot<ChannelStatusCallback> TalkbackStatus;                 // guarded by lock_

    // Identity, caches and stored records; set them before the code under test runs (or
    // under Lock() while it runs).
    std::mutex& Lock() { return lock_; }
    std::string UserName, Password;  // guarded by lock_; Login keeps them for results >= 0
    std::string PlatformId, UserId;  // guarded by lock_
    std::string TalkbackDeviceId;    // guarded by lock_; empty while no talkback runs
    std::atomic<bool> DecOnWallServiceUp{false};
    std::map<std::string, KvDOMAIN::Department> Departments;       // guarded by lock_
    std::map<std::string, KvDOMAIN::Camera> Cameras;               // guarded by lock_
    std::map<std::string, KvDOMAIN::AssetInfo> Assets;             // guarded by lock_; by camera
    std::map<std::string, KvDOMAIN::RecordPolicy> RecordPolicies;  // guarded by lock_
    std::vector<KvDOMAIN::Scene> Scenes;                           // guarded by lock_
    std::vector<KvDOMAIN::Scene_Camera> SceneCameras;              // guarded by lock_
    std::vector<KvDOMAIN::GroupTemplet> GroupTemplets;             // guarded by lock_
    std::vector<KvDOMAIN::CustomGroup> CustomGroups;               // guarded by lock_
    std::vector<KvDOMAIN::Group_Camera> GroupCameras;              // guarded by lock_
    std::vector<KvDOMAIN::MonitorWall> MonitorWalls;               // guarded by lock_
    std::vector<KvDOMAIN::DecOutChann> DecOutChanns;               // guarded by lock_
    std::vector<KvDOMAIN::DecStrategy> DecStrategies;              // guarded by lock_
    // What a live stream's figures read, by play handle (GetVideoResolution, GetVideoKBPS,
    // GetPlayFPS); a handle without an entry leaves the outputs as they were.
    struct StreamFigures {
        int width = 0, height = 0;
        float kbps = 0, fps = 0;
    };
    std::map<long, StreamFigures> Streams;  // guarded by lock_
    std::map<int, KvDOMAIN::Cavel> Cavels;  // guarded by lock_; by setting id
    std::string SkinPath;                   // guarded by lock_
    // OEM settings by (type, key): the first and the second value.
    std::map<std::pair<int, int>, std::pair<std::string, std::string>> OEMConfig;  // lock_
    std::vector<KvDOMAIN::ViewStatus> ViewStatuses;     // guarded by lock_
    std::vector<KvDOMAIN::DownloadInfo> Downloads;      // guarded by lock_
    // RecordFileQuery answers 1, 2, 3 ... in the same way; its condition is kept with the call.
    // StartRecordDownload answers 1, 2, 3 ... (a new handle per call, as the business library
    // does) unless a result is scripted; each handle keeps the data function it was given.
    std::map<long, Slot<DownloadDataFunction>> DownloadData;  // guarded by lock_
    // Run with the new handle before StartRecordDownload returns, outside the lock: a
    // platform whose first blocks come at once.
    std::function<void(long handle)> OnDownloadStarted;  // guarded by lock_
    KvDOMAIN::LoginInfo AutoLogin;                      // guarded by lock_
    std::vector<std::string> LoginUserNames;            // guarded by lock_
    std::vector<CLocalLogInfo> LocalLogs;               // guarded by lock_
    std::vector<std::pair<int, std::string>> DebugLog;  // guarded by lock_; level, text
    // The alarm type table (ReadAlarmTypeInfo appends it; its scripted result still holds),
    // the alarm service's address, and the links of alarm_info (source, camera).
    std::vector<ALARM_TYPE_INFO> AlarmTypes;                      // guarded by lock_
    KvDOMAIN::ServiceImplInfo AlarmService;                       // guarded by lock_
    std::vector<std::pair<std::string, std::string>> AlarmLinks;  // guarded by lock_

private:
    struct Rule {
        std::string operation;
        std::vector<FakeKey> leading;
        long result;
    };

    template <typename... Args>
    long Record(const char* operation, const Args&... args) {
        return RecordCall(FakeCall{operation, {kvfake::ToArg(args)...}});
    }
    template <typename... Args>
    bool RecordBool(const char* operation, const Args&... args) {
        return RecordBoolCall(FakeCall{operation, {kvfake::ToArg(args)...}});
    }
    long RecordCall(FakeCall call);
    bool RecordBoolCall(FakeCall call);
    bool Scripted(const FakeCall& call, long* result) const;  // lock_ held
    // The next result of the operation's sequence, else a scripted rule's; lock_ held.
    bool Answered(const FakeCall& call, long* result);
    long CopyId(const std::string& id, char* buffer, int length);
    std::string NextSpaceId(int kind);
    template <typename Map, typename Item>
    bool FindIn(const Map& map, const char* id, Item& out);
    template <typename List, typename Match, typename Item>
    bool FindFirst(const List& list, Match match, Item& out);
    static bool Same(const char* field, const char* id);
    bool FindStream(long playHandle, StreamFigures& figures) const;

    mutable std::mutex lock_;
    std::vector<FakeCall> calls_;                              // guarded by lock_
    std::vector<Rule> rules_;                                  // guarded by lock_
    long lastDownloadHandle_ = 0;                              // guarded by lock_
    long lastQueryHandle_ = 0;                                 // guarded by lock_
    std::map<std::string, long> results_;                      // guarded by lock_
    std::map<std::string, std::deque<long>> sequences_;         // guarded by lock_
    std::map<std::string, bool> boolResults_;                  // guarded by lock_
    std::map<long, IDataUpdateListener*> dataListeners_;       // guarded by lock_
    std::map<long, IEncoderOnlineListener*> statusListeners_;  // guarded by lock_
    unsigned spaceCounter_ = 0;                                // guarded by lock_
    FakeNoticeThread notices_;
};
