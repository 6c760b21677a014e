#pragma once
// The public face of the business library: the interface every module calls it through, and
// the listener types window code registers to hear about the platform's resources and devices.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Business/BusinessCallbacks.h"
#include "Common/Domain/LocalRecords.h"
#include "Common/Domain/NoticeRecords.h"
#include "Common/Domain/RecordingRecords.h"
#include "Common/Domain/ResourceRecords.h"
#include "Common/Domain/WallRecords.h"
#include "Common/Technic/KvMutex.h"

// Data types of UpdateDataType and the operations raised for them.
namespace UpdateData {
constexpr int kSettings = 7;
constexpr int kCameras = 9;  // no event carries it
constexpr int kDepartments = 10;
constexpr int kScenes = 11;
constexpr int kSceneCameras = 12;
constexpr int kCustomGroups = 13;
constexpr int kGroupCameras = 14;
constexpr int kRecordPolicies = 16;
constexpr int kMonitorWalls = 18;
constexpr int kDecOutChanns = 19;
constexpr int kDecStrategies = 20;

constexpr int kSettingsSaved = 20;
constexpr int kDepartmentAdded = 29;
constexpr int kDepartmentChanged = 30;
constexpr int kSceneAdded = 31;
constexpr int kSceneChanged = 32;
constexpr int kSceneCameraAdded = 33;
constexpr int kSceneCameraChanged = 34;
constexpr int kCustomGroupAdded = 35;
constexpr int kCustomGroupChanged = 36;
constexpr int kGroupCameraAdded = 37;
constexpr int kGroupCameraChanged = 38;
constexpr int kRecordPolicyAdded = 41;
constexpr int kRecordPolicyChanged = 42;
constexpr int kMonitorWallAdded = 45;
constexpr int kMonitorWallChanged = 46;
constexpr int kDecOutChannAdded = 47;
constexpr int kDecOutChannChanged = 48;
constexpr int kDecStrategyAdded = 49;
constexpr int kDecStrategyChanged = 50;
}  // namespace UpdateData

// Results of the privilege checks.
constexpr long kPrivilegeGranted = 0;
constexpr long kPrivilegeNoRecord = -1200;
constexpr long kPrivilegeDenied = -1201;

// One device online-state change; its layout is read across module boundaries.
struct EncoderOnlineRecord {
    char id[21] = {};  // device or camera id
    int status = 0;    // 1 online, 0 offline
};

// Told of every device online-state change, on the business library's status worker thread,
// after the camera cache took the new state. Copy what is needed and post to the window.
class IEncoderOnlineListener {
public:
    virtual ~IEncoderOnlineListener() = default;
    // The result is not used.
    virtual int OnEncoderOnline(const char* deviceId, int status) = 0;

    long Key = 0;  // registration key, set by the owner (its own address) before registering
};

// One data-update event. Items and Extra point into the raiser's data and are valid only
// during the notice; a listener that keeps anything copies it.
class UpdateDataType {
public:
    virtual ~UpdateDataType() = default;

    int DataType = 0;   // UpdateData::k<type>
    int Operation = 0;  // UpdateData::k<type>Added / Changed, kSettingsSaved
    std::vector<void*> Items;
    void* Extra = nullptr;  // the owner id text of member events, else null
};

// Told of cache changes of the data types it added, on the raising cache's worker thread (the
// settings event on the thread that saved them). Copy what is needed and post to the window.
class IDataUpdateListener {
public:
    IDataUpdateListener() = default;
    virtual ~IDataUpdateListener() = default;
    IDataUpdateListener(const IDataUpdateListener&) = delete;
    IDataUpdateListener& operator=(const IDataUpdateListener&) = delete;

    // 0 keeps the listener registered; anything else drops it (the object is not deleted).
    virtual long OnDataUpdate(UpdateDataType* event) = 0;

    // No duplicate check: a type added twice is still delivered once per event.
    void AddUpdateType(int type) {
        KvMutexGuard guard(Lock);
        UpdateTypes.push_back(type);
    }
    bool WantsUpdateType(int type) {
        KvMutexGuard guard(Lock);
        for (int wanted : UpdateTypes)
            if (wanted == type) return true;
        return false;
    }

    long Key = 0;                  // registration key, set by the owner before registering
    std::vector<int> UpdateTypes;  // guarded by Lock
    std::vector<int> SecondTypes;  // the owner's own; the business library never reads it
    KvMutex Lock;
};

// Levels of the debug log.
enum eLogLevel { KV_LOG_DEBUG = 1, KV_LOG_INFO = 2, KV_LOG_WARN = 3, KV_LOG_ERROR = 4 };

// The one door of window code to the platform, the caches and the local databases. Modules
// built apart call it through its table, so the order of the operations is a contract between
// them: add nothing in between, change no signature. Results are 0 or a positive handle on
// success, negative codes on failure; -1 for a platform operation before CreateServer.
class IBusiness {
public:
    virtual ~IBusiness() = default;

    // Registration of callbacks
    virtual bool SetCommonMsgCallback(CommonMsgCallback callback, void* user) = 0;
    virtual bool SetProcSrcReceiveResCallbackCallback(SrcReceiveResCallback callback,
                                                      void* user) = 0;
    virtual bool SetProcExceptionCallback(ExceptionCallback callback, void* user) = 0;
    virtual bool SetProcRealPlayStatusCallback(ChannelStatusCallback callback, void* user) = 0;
    virtual bool SetProcRealPlayGrabCallback(RealPlayGrabCallback callback, void* user) = 0;
    virtual bool SetProcPlaybackStatusCallback(ChannelStatusCallback callback, void* user) = 0;
    virtual bool SetProcDownloadStatusCallback(ChannelStatusCallback callback, void* user) = 0;
    virtual bool SetProcVideoCmpDownloadStatusCallback(ChannelStatusCallback callback,
                                                       void* user) = 0;
    virtual bool SetProcYUVCallback(long playHandle, YUVCallback callback, void* user) = 0;
    virtual bool SetProcRecordDownloadDataCallback(RecordDownloadDataCallback callback,
                                                   void* user) = 0;
    virtual bool SetProcRecordInfoCallback(int slot, RecordInfoCallback callback, void* user) = 0;
    virtual bool SetProcRecordMarkCallback(int slot, RecordMarkCallback callback, void* user) = 0;
    virtual bool SetProcAlarmNotifyCallback(AlarmNotifyCallback callback, void* user) = 0;
    virtual bool SetGPSInfoCallBack(GPSInfoCallback callback, void* user) = 0;
    virtual bool SetProcDecStrategySynNotifyCallback(DecStrategySynNotifyCallback callback,
                                                     void* user) = 0;
    virtual bool SetProcDecOnWallServerStatusCallback(DecOnWallServerStatusCallback callback,
                                                      void* user) = 0;
    virtual bool SetProcClientUserReLoginCallback(ClientUserReLoginCallback callback,
                                                  void* user) = 0;
    virtual bool SetProcForceUserOfflineCallback(ForceUserOfflineCallback callback, void* user) = 0;
    virtual bool SetDataUpdateNotifyCallBack(DataUpdateNotifyCallback callback, void* user) = 0;
    virtual bool SetProcEmergencyCallback(EmergencyCallback callback, void* user) = 0;
    virtual bool SetProcMonitorWallResUsageCallback(MonitorWallResUsageCallback callback,
                                                    void* user) = 0;

    // Platform link, identity and resource queries
    virtual long CreateServer(int protocol, int mediaPort, const char* localIp, int reserved) = 0;
    virtual long DestroyServer() = 0;
    virtual long Login(const char* serverIp, int port, const char* userName,
                       const char* password) = 0;
    virtual long QueryUserIDInfo() = 0;
    virtual long QueryMonitorWall() = 0;
    virtual long GetPlatformId(char* buffer, int length) = 0;
    virtual long GetUserId(char* buffer, int length) = 0;
    virtual long Logout() = 0;
    virtual void GetMyUserName(std::string& userName, std::string& password) = 0;
    virtual long KeepAlive(int interval, int count) = 0;
    virtual long StartReconnect(bool on) = 0;
    virtual long StartAlarmReconnect(bool on) = 0;
    virtual long GetAlarmCenterSvrAddrInfo(KvDOMAIN::ServiceImplInfo& info) = 0;
    virtual long QueryWebSvrAddrInfo(KvDOMAIN::WebServiceImplInfo& info) = 0;
    virtual long LoginALarmMgr(const char* serverIp, int port, const char* userName,
                               const char* password) = 0;
    virtual long LogoutAlarmMgr() = 0;
    virtual long SubscribeGPSInfo(std::string cameraId, int on) = 0;
    virtual long QueryDeviceStatus() = 0;
    virtual long QueryDepartment() = 0;
    virtual long QueryCamera() = 0;
    virtual long GetSpaceNum(int kind, char* buffer, int length) = 0;
    virtual long SetReconnectInfo(bool enable, unsigned int interval) = 0;

    // Media channels
    virtual long StartRealPlay(const char* cameraId, long hwnd, void* rawDataCallback,
                               void* user) = 0;
    virtual long StopRealPlay(long playHandle) = 0;
    virtual long GetVideoResolution(long playHandle, Kv_VIDEO_RESOLUSTION& resolution) = 0;
    virtual long GetPlayFPS(long playHandle, float& fps) = 0;
    virtual long GetVideoKBPS(long playHandle, float& kbps) = 0;
    virtual long GetDecodeFPS(long playHandle, float& fps) = 0;
    virtual long StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                               std::list<HLV_DATA_TYPE::RECORD_INFO>& records, void* dataCallback,
                               void* user) = 0;
    virtual long StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                               void* dataCallback, void* user) = 0;
    virtual long StopPlayback(long handle) = 0;
    virtual long StartRecordDownload(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position,
                                     void* dataCallback, void* user) = 0;
    virtual long StopRecordDownload(long handle) = 0;
    virtual long RecordStart(long playHandle, char* path) = 0;
    virtual long RecordStop(long playHandle) = 0;
    virtual long AudioStart(long playHandle) = 0;
    virtual long AudioStop(long playHandle) = 0;
    virtual bool IsOpenAudio(long playHandle) = 0;
    virtual long CapturePic(long playHandle, char* path) = 0;
    virtual long PlaybackControl(long handle, HLV_DATA_TYPE::MediaControl& control) = 0;
    virtual long RecordDownloadCtrl(long handle, HLV_DATA_TYPE::MediaControl& control) = 0;

    // Records, marks and PTZ
    virtual long RecordFileQuery(int slot, HLV_DATA_TYPE::RECORD_FILECOND* condition) = 0;
    virtual long RecordMarkQuery(int slot, HLV_DATA_TYPE::RECORD_MARKCOND* condition) = 0;
    virtual long UploadRecordMark(KvDOMAIN::RecordMark& mark) = 0;
    virtual long DeleteRecordMark(const char* markId) = 0;
    virtual long PTZControl(const char* cameraId, int command, int speed) = 0;
    virtual long PTZPreset(const char* cameraId, int command, int preset) = 0;
    virtual long PTZCruise(const char* cameraId, int command, int cruise, int value) = 0;
    virtual long PTZTrack(const char* cameraId, int command, int track) = 0;
    virtual long PTZScan(const char* cameraId, int command, int scan, int value) = 0;
    virtual int ReadAlarmTypeInfo(std::vector<ALARM_TYPE_INFO>& list) = 0;

    // Scenes, custom groups and privileges
    virtual long QuerySceneDir() = 0;
    virtual long UploadScene(int operation, std::vector<KvDOMAIN::Scene>& scenes) = 0;
    virtual long UploadSceneCamera(int operation, std::vector<KvDOMAIN::Scene_Camera>& members) = 0;
    virtual long QueryCustomGroupDirInfo() = 0;
    virtual long UploadCustomGroup(int operation, std::vector<KvDOMAIN::CustomGroup>& groups) = 0;
    virtual long UploadCustomGroupCamera(int operation,
                                         std::vector<KvDOMAIN::Group_Camera>& members) = 0;
    virtual long QueryCustomGroupTempDir() = 0;
    virtual long QueryCustomGroupTemp(const char* id) = 0;
    virtual long QueryPrivilege(int queryType) = 0;

    // Video wall
    virtual long QueryDecOutChann() = 0;
    virtual long QueryDecStrategy() = 0;
    virtual long UploadDecStrategy(KvDOMAIN::DecStrategy& strategy) = 0;
    virtual long AddDecStrategy(KvDOMAIN::DecStrategy& strategy) = 0;
    virtual long AddSpecDecOutTour(KvDOMAIN::SpecDecOutTour& tour) = 0;
    virtual long AddSpecDecDisTourList(KvDOMAIN::SpecDecDisTourList& list) = 0;
    virtual long DelDecStrategy(std::string strategyId) = 0;
    virtual long DelDecOutTour(KvDOMAIN::SpecDecOutTourID& tourId) = 0;
    virtual long DelDecDisTourList(KvDOMAIN::SpecDecDisTourIDList& idList) = 0;
    virtual long UpdateDecOutStrategyPos(std::string strategyId, std::string outputId,
                                         HLV_DATA_TYPE::HLV_RECT rect) = 0;
    virtual long DeleteDecStrategy(const char* strategyId) = 0;
    virtual long StartDecStrategy(const char* strategyId) = 0;
    virtual long StopDecStrategy(const char* strategyId) = 0;
    virtual long ReplaceDecDisTourList(const KvDOMAIN::SpecDecDisTourList& list, bool flag,
                                       std::string text) = 0;
    virtual long SetSpecDecDisStrategyAutoDec(const KvDOMAIN::SpecDecDisStrategyID& strategyId,
                                              bool on) = 0;

    // Notices, stream lock, emergency, talkback and online state
    virtual long Subscribe(int type, bool on) = 0;
    virtual long LockVideoChannel(long playHandle, bool lock, std::string& text) = 0;
    virtual long RequestEmergency(const char* cameraId, long value, bool on) = 0;
    virtual long StartTalkBack(const char* deviceId) = 0;
    virtual long StopTalkBack() = 0;
    virtual bool IsStartTalkBack(char* deviceId, int length) = 0;
    virtual void ResetOnlineStatus() = 0;
    virtual void StopProcOnlineStatus() = 0;

    // Cache reads
    virtual void GetDepartmentRsrc(std::map<std::string, KvDOMAIN::Department>& departments) = 0;
    virtual bool GetDepartment(const char* id, KvDOMAIN::Department& department) = 0;
    virtual void GetCamerRsrc(std::map<std::string, KvDOMAIN::Camera>& cameras) = 0;
    virtual bool GetCamera(const char* id, KvDOMAIN::Camera& camera) = 0;
    virtual bool GetCameraAsset(const char* cameraId, KvDOMAIN::AssetInfo& asset) = 0;
    virtual void SetCameraEmergencyStatus(const char* cameraId, int state) = 0;
    virtual void ResetAllCameraEmergencyStatus() = 0;
    virtual void ResetCameraEmergencyStatus(const char* cameraId) = 0;
    virtual void GetSceneRsrc(std::vector<KvDOMAIN::Scene>& scenes,
                              std::vector<KvDOMAIN::Scene_Camera>& members) = 0;
    virtual bool GetScene(const char* id, KvDOMAIN::Scene& scene) = 0;
    virtual bool GetScene_Camera(const char* sceneId, const char* cameraId,
                                 KvDOMAIN::Scene_Camera& member) = 0;
    virtual void GetCustomGroupTempRsrcs(std::vector<KvDOMAIN::GroupTemplet>& templets) = 0;
    virtual void GetCustomGroupRsrc(std::vector<KvDOMAIN::CustomGroup>& groups,
                                    std::vector<KvDOMAIN::Group_Camera>& members) = 0;
    virtual bool GetGroup_Camera(const char* groupId, const char* cameraId,
                                 KvDOMAIN::Group_Camera& member) = 0;
    virtual bool GetCustomGroup(const char* id, KvDOMAIN::CustomGroup& group) = 0;
    virtual bool GetRecordPolicy(const char* id, KvDOMAIN::RecordPolicy& policy) = 0;
    virtual long JudgePrivilege(const char* resourceId, int privilege) = 0;
    virtual long JudegeClientPrivilege(int privilege) = 0;
    virtual bool GetMonitorWall(const char* id, KvDOMAIN::MonitorWall& wall) = 0;
    virtual void GetMonitorWall(std::vector<KvDOMAIN::MonitorWall>& walls) = 0;
    virtual bool GetDecOutChann(const char* id, KvDOMAIN::DecOutChann& channel) = 0;
    virtual void GetDecOutChann(std::vector<KvDOMAIN::DecOutChann>& channels) = 0;
    virtual bool GetDecStrategy(const char* id, KvDOMAIN::DecStrategy& strategy) = 0;
    virtual void GetDecStrategy(std::vector<KvDOMAIN::DecStrategy>& strategies) = 0;
    virtual bool GetDecOnWallSvrImplStatus() = 0;

    // Client database
    virtual int InitValue() = 0;
    virtual int SaveUserNameAndPlatformId(char* userName, char* platformId) = 0;
    virtual int GetUserVerifyCode(char* userName, char* platformId, int& code) = 0;
    virtual int GetAllCavel(std::vector<KvDOMAIN::Cavel>& list) = 0;
    virtual int GetCavel(int id, KvDOMAIN::Cavel& entry) = 0;
    virtual int GetCavel(char* key, KvDOMAIN::Cavel& entry) = 0;
    virtual int LoadAllCavel(int userNo) = 0;
    virtual int SetAllCavel(std::vector<KvDOMAIN::Cavel>& list) = 0;
    virtual void SetCavel(int id, KvDOMAIN::Cavel value) = 0;
    virtual int SetCavel(KvDOMAIN::Cavel& entry, int unused) = 0;
    virtual int SaveAlarmSoundConfig(int alarmType, std::string soundFile) = 0;
    virtual int SaveCavel() = 0;
    virtual int GetOEMConfigInfo(int oemType, int key, char* buffer, int length, char* second,
                                 int secondLength) = 0;
    virtual int GetSkinPath(std::string& path) = 0;
    virtual int SetSkinPath(std::string& path) = 0;
    virtual int GetPreviewData() = 0;
    virtual int GetViewStatusList(std::vector<KvDOMAIN::ViewStatus>& list) = 0;
    virtual bool GetViewStatus(const char* id, KvDOMAIN::ViewStatus& view) = 0;
    virtual void AddViewStatus(KvDOMAIN::ViewStatus view) = 0;
    virtual void DeleteViewStatus(KvDOMAIN::ViewStatus view) = 0;
    virtual void SetViewStatus(KvDOMAIN::ViewStatus view) = 0;
    virtual void SetViewStatusList(std::vector<KvDOMAIN::ViewStatus>& list) = 0;
    virtual int SavePreviewData() = 0;
    virtual int GetAllDownloadInfo() = 0;
    virtual int GetDownloadInfoList(std::vector<KvDOMAIN::DownloadInfo>& list) = 0;
    virtual void SetDownloadInfoList(std::vector<KvDOMAIN::DownloadInfo>& list) = 0;
    virtual int SaveAllDownloadInfo() = 0;
    virtual int GetAutoLoginInfo(KvDOMAIN::LoginInfo& info) = 0;
    virtual int SaveAutoLoginInfo(KvDOMAIN::LoginInfo info) = 0;
    virtual int EnableAutoLogin(int on) = 0;
    virtual int IsAutoLogin(int& on) = 0;
    virtual int SaveLoginUserName(char* userName) = 0;
    virtual int GetLoginUserNameList(std::vector<std::string>& names) = 0;
    virtual int GetSystemAutoUpdate(int& on) = 0;
    virtual int SaveSystemAutoUpdate(int& on) = 0;
    virtual int GetPTZPreset(const char* cameraId, std::vector<KvDOMAIN::CameraPreset>& list) = 0;
    virtual int SetPTZPreset(KvDOMAIN::CameraPreset preset) = 0;
    virtual int RemovePTZPreset(const char* cameraId, int preset) = 0;
    virtual int GetPTZTour(const char* cameraId, int tour,
                           std::vector<KvDOMAIN::CameraTour>& list) = 0;
    virtual int AddPTZPresetToPTZTour(KvDOMAIN::CameraTour point) = 0;
    virtual int RemovePTZPresetFromPTZTour(const char* cameraId, int tour, int preset) = 0;
    virtual int RemoveAllPTZPresetOfPTZTour(const char* cameraId, int tour) = 0;
    virtual int GetPTZTrack(const char* cameraId, std::vector<KvDOMAIN::CameraTrack>& list) = 0;
    virtual int SetPTZTrack(KvDOMAIN::CameraTrack track) = 0;
    virtual int RemoveTrack(const char* cameraId, int track) = 0;
    virtual int GetPTZScan(const char* cameraId, std::vector<KvDOMAIN::CameraScan>& list) = 0;
    virtual int SetPTZScan(KvDOMAIN::CameraScan scan) = 0;
    virtual int RemovePTZScan(const char* cameraId, int scan) = 0;

    // Comparer database
    virtual int SetAllVideoComparerConfig(std::vector<std::string>& cameraIds) = 0;
    virtual int SetVideoComparerConfig(std::string& cameraId) = 0;
    virtual int GetAllVideoComparerConfig(std::vector<std::string>& cameraIds) = 0;
    virtual int DeleteVideoComparerConfig(std::string& cameraId) = 0;
    virtual int SetComparerRecordConfig(CComparerInfo& record) = 0;
    virtual int GetComparerRecordConfig(std::string& cameraId,
                                        std::vector<CComparerInfo>& records) = 0;
    virtual int GetAllComparerRecordConfig(std::vector<CComparerInfo>& records) = 0;
    virtual int DeleteComparerRecordInfo(std::string& cameraId, std::string& startTime,
                                         std::string& endTime) = 0;
    virtual int GetComparerRecordPath(std::string& path) = 0;
    virtual int SetComparerRecordPath(std::string& path) = 0;

    // Logs and listeners
    // Outside text enters only as a "%s" value; levels 1 to 4, others write nothing.
    virtual void WriteDebugLog(eLogLevel level, const char* format, ...)
        __attribute__((format(printf, 3, 4))) = 0;
    virtual long WriteLocalLog(CLocalLogInfo& entry) = 0;
    virtual long GetLocalLog(char* user, long type, long logType, uint64_t start, uint64_t end,
                             std::vector<CLocalLogInfo>& list) = 0;
    virtual long GetLocalLog(int id, KvDOMAIN::LocalLogInfo& info) = 0;
    virtual long GetLocalLog(uint64_t start, uint64_t end,
                             std::vector<KvDOMAIN::LocalLogInfo>& list) = 0;
    virtual long GetLocalLog(uint64_t start, std::vector<KvDOMAIN::LocalLogInfo>& list) = 0;
    virtual long GetLocalLog(std::vector<KvDOMAIN::LocalLogInfo>& list) = 0;
    virtual long DeleteLocalLog(uint64_t start, uint64_t end) = 0;
    virtual long DeleteLocalLog(long id) = 0;
    virtual int WriteClientTriggerInfo(KvDOMAIN::ClientTriggerInfo& notice) = 0;
    virtual int GetClientTriggerDevList(std::string& deviceId,
                                        std::vector<std::string>& cameras) = 0;
    virtual int ClearAlarmInfoLog() = 0;
    virtual int AddDataUpdateListener(IDataUpdateListener* listener) = 0;
    virtual IDataUpdateListener* RemoveDataUpdateListener(long key) = 0;
    virtual int AddDeviceStatusListener(IEncoderOnlineListener* listener) = 0;
    virtual IEncoderOnlineListener* RemoveDeviceStatusListener(long key) = 0;
};
