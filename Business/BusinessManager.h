/*
 * Declares one long-lived object that callers obtain from GetInstance and use mostly through its
 * two base interfaces. The real state sits behind two owned pointers, impl_ and talkback_, so code
 * that includes this header does not pull in the classes that do the work. Query methods start a
 * request, and its answer arrives in BusinessManagerImpl, which updates a cache and then calls a
 * registered callback. Callers therefore register callbacks before they query, and read the caches
 * once told that the data has arrived. UnInstance comes last, because every pointer to the object
 * dies with it.
 */
#pragma once
// The business library's one object: the facade every module reaches the platform, the
// caches, the local databases and the debug log through.
#include <memory>
#include <string>

#include "Business/IBusiness.h"
#include "Business/INetInterface.h"
#include "Business/ITalkbackStatusSource.h"

// A forward declaration is enough for a unique_ptr member, but not for deleting what it owns. The
// constructor and destructor must therefore be defined in a source file that includes the full
// definitions of BusinessManagerImpl and ITalkbackControl; defaulting them here would break every
// includer.
class BusinessManagerImpl;
class DataManager;
class ITalkbackControl;
namespace kvaudio {
// Named only as the element of a unique_ptr parameter. Code that calls MakeTalkbackControl has to
// include the full PcmBackend definition, since it creates and destroys that unique_ptr itself.
class PcmBackend;
}

// With two base classes, the IBusiness and ITalkbackStatusSource pointers to this object can hold
// different addresses. Convert between them with implicit conversions or static_cast; passing one
// through void* and reading it back as the other breaks the virtual calls.
class BusinessManager : public IBusiness, public ITalkbackStatusSource {
public:
    // Created on the first call; the first call comes from the shell's GUI thread before any
    // other thread uses the library.
    static BusinessManager* GetInstance();
    // Deletes the object; call it after every user stopped.
    static void UnInstance();

    // The returned pointer is lent, not given: the caller does not delete it and drops it before
    // UnInstance runs.
    IBusiness* GetBusinessHandle();
    void InitDebugLog();
    void UnInitDebugLog();
    long Init();
    long UnInit();
    // The path is a plain char*, here and in the other Open calls, so a string literal or the
    // result of c_str() does not convert to it. Pass a writable, null-terminated buffer.
    long OpenLocalDB(char* path);
    long CloseLocalDB();
    long OpenLocalLogDB(char* path);
    long CloseLocalLogDB();
    long OpenVideoComparerDB(char* path);
    long CloseVideoComparerDB();
    long QueryAssetDir();
    // -5 for an empty text; after a confirmed change the stored password is the new one.
    long RequestChangePW(const char* password, bool& changed);
    bool SetTalkbackStatusCallback(ChannelStatusCallback callback, void* user) override;
    // The talkback area, installed by the constructor on ALSA's default devices; without it
    // the talkback operations answer -1 and false.
    void SetTalkbackControl(std::unique_ptr<ITalkbackControl> talkback);
    // A talkback area over this manager's net interface on the given sound devices.
    std::unique_ptr<ITalkbackControl> MakeTalkbackControl(
        std::unique_ptr<kvaudio::PcmBackend> backend);

    // Public, yet the object is meant to end through UnInstance, which belongs to the class and
    // can reach s_pBusinessMgr. A direct delete bypasses that step.
    ~BusinessManager() override;
    // Deleting the copy operations also suppresses the implicit moves, so impl_ and talkback_
    // cannot leave the object that s_pBusinessMgr points to.
    BusinessManager(const BusinessManager&) = delete;
    BusinessManager& operator=(const BusinessManager&) = delete;

    // Each setter from here on takes a function together with a user pointer, which is kept for
    // the callback and not owned. Whatever user points to has to stay alive until the callback is
    // replaced or the manager is gone.
    bool SetCommonMsgCallback(CommonMsgCallback callback, void* user) override;
    // This callback hears about finished resource queries as a kind and a result code.
    // BusinessManagerImpl calls it with resourceLock_ held, so keep the handler short and do not
    // let it wait for a thread that is itself changing this callback.
    bool SetProcSrcReceiveResCallbackCallback(SrcReceiveResCallback callback, void* user) override;
    // Register with a non-null user. BusinessManagerImpl::OnException tests both the function and
    // the user pointer, and a null user means the callback is not called.
    bool SetProcExceptionCallback(ExceptionCallback callback, void* user) override;
    bool SetProcRealPlayStatusCallback(ChannelStatusCallback callback, void* user) override;
    bool SetProcRealPlayGrabCallback(RealPlayGrabCallback callback, void* user) override;
    bool SetProcPlaybackStatusCallback(ChannelStatusCallback callback, void* user) override;
    bool SetProcDownloadStatusCallback(ChannelStatusCallback callback, void* user) override;
    bool SetProcVideoCmpDownloadStatusCallback(ChannelStatusCallback callback, void* user) override;
    // Tied to one play handle, unlike the status callbacks above, so it can be set only once that
    // handle exists.
    bool SetProcYUVCallback(long playHandle, YUVCallback callback, void* user) override;
    bool SetProcRecordDownloadDataCallback(RecordDownloadDataCallback callback,
                                           void* user) override;
    // The slot keeps separate record searches apart: RecordFileQuery takes a slot as its first
    // argument too, and RecordMarkQuery does the same for marks. Register the callback for a slot
    // before querying with it.
    bool SetProcRecordInfoCallback(int slot, RecordInfoCallback callback, void* user) override;
    bool SetProcRecordMarkCallback(int slot, RecordMarkCallback callback, void* user) override;
    bool SetProcAlarmNotifyCallback(AlarmNotifyCallback callback, void* user) override;
    bool SetGPSInfoCallBack(GPSInfoCallback callback, void* user) override;
    bool SetProcDecStrategySynNotifyCallback(DecStrategySynNotifyCallback callback,
                                             void* user) override;
    // The callback gets the service status number unchanged, and gets it on each status message
    // for that service, not just when it changes. A status of 2, for example, arrives as 2
    // although the manager counts only 1 as up.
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
    // The camera list comes back through BusinessManagerImpl::OnCameras, which stores it before
    // reporting the result. Treat the return value as the outcome of sending the request, and read
    // the cameras after the resource callback reports their kind.
    long QueryCamera() override;
    long GetSpaceNum(int kind, char* buffer, int length) override;
    long SetReconnectInfo(bool enable, unsigned int interval) override;
    long StartRealPlay(const char* cameraId, long hwnd, void* rawDataCallback, void* user) override;
    long StopRealPlay(long playHandle) override;
    long GetVideoResolution(long playHandle, Kv_VIDEO_RESOLUSTION& resolution) override;
    long GetPlayFPS(long playHandle, float& fps) override;
    long GetVideoKBPS(long playHandle, float& kbps) override;
    long GetDecodeFPS(long playHandle, float& fps) override;
    // The two overloads are told apart by the record list alone. It is a non-const reference, so
    // it must be a named variable and may be changed by the call.
    long StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                       std::list<HLV_DATA_TYPE::RECORD_INFO>& records, void* dataCallback,
                       void* user) override;
    long StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                       void* dataCallback, void* user) override;
    long StopPlayback(long handle) override;
    // The position is 64 bits wide here but an int in StartPlayback. A value such as 3000000000
    // fits here, yet exceeds the int maximum of 2147483647 and must not be handed to playback.
    long StartRecordDownload(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position, void* dataCallback,
                             void* user) override;
    long StopRecordDownload(long handle) override;
    long RecordStart(long playHandle, char* path) override;
    long RecordStop(long playHandle) override;
    long AudioStart(long playHandle) override;
    long AudioStop(long playHandle) override;
    bool IsOpenAudio(long playHandle) override;
    long CapturePic(long playHandle, char* path) override;
    // The control block is passed by non-const reference, so do not count on it being unchanged
    // when the call returns.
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
    // BusinessManagerImpl::OnPrivileges handles two query types: 3 fills the client privileges and
    // 5 the resource privileges. An answer for another type, such as 4, is neither cached nor
    // reported.
    long QueryPrivilege(int queryType) override;
    long QueryDecOutChann() override;
    long QueryDecStrategy() override;
    // The strategy calls from here take some arguments as non-const references, which need named
    // variables, and others by value or const reference, which also accept temporaries.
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
    // Fills a map that the caller owns, so the caller can walk it without holding a lock, but it
    // will not follow later cache updates. Call again after the next report.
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
    // One overload looks up a single entry and tells by its bool whether it was found, so check
    // that before using the output. The other fills a list. The decoder channel and strategy
    // getters below follow the same pattern.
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
    // The argument type picks the lookup: a literal 0 goes to the int overload, while nullptr goes
    // to the char* one.
    int GetCavel(int id, KvDOMAIN::Cavel& entry) override;
    int GetCavel(char* key, KvDOMAIN::Cavel& entry) override;
    int LoadAllCavel(int userNo) override;
    int SetAllCavel(std::vector<KvDOMAIN::Cavel>& list) override;
    // Argument order separates the two overloads. SetCavel(5, entry) takes a copy of the entry,
    // while SetCavel(entry, 5) takes it by reference.
    void SetCavel(int id, KvDOMAIN::Cavel value) override;
    int SetCavel(KvDOMAIN::Cavel& entry, int unused) override;
    int SaveAlarmSoundConfig(int alarmType, std::string soundFile) override;
    int SaveCavel() override;
    // There are two output buffers, each followed by its own size. Keep the pairs together,
    // because swapping the sizes compiles without complaint.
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
    // Takes a reference although it saves, so SaveSystemAutoUpdate(1) does not compile; put the
    // value in an int variable first.
    int SaveSystemAutoUpdate(int& on) override;
    int GetPTZPreset(const char* cameraId, std::vector<KvDOMAIN::CameraPreset>& list) override;
    int SetPTZPreset(KvDOMAIN::CameraPreset preset) override;
    int RemovePTZPreset(const char* cameraId, int preset) override;
    int GetPTZTour(const char* cameraId, int tour,
                   std::vector<KvDOMAIN::CameraTour>& list) override;
    int AddPTZPresetToPTZTour(KvDOMAIN::CameraTour point) override;
    // Tour and preset are adjacent ints, so the compiler cannot catch them being swapped. The tour
    // comes first, as in the other tour calls.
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
    // The format attribute counts the hidden this pointer as argument 1, which makes level 2,
    // format 3 and the first value 4. Adding a parameter before format means raising both numbers,
    // or the compiler checks the wrong arguments. A std::string must be passed as c_str().
    void WriteDebugLog(eLogLevel level, const char* format, ...) override
        __attribute__((format(printf, 3, 4)));
    long WriteLocalLog(CLocalLogInfo& entry) override;
    // The overloads fill two different row types: this one gives CLocalLogInfo, the others
    // KvDOMAIN::LocalLogInfo. With two arguments, the second decides: a single info object selects
    // the lookup by id, a vector the lookup from a start time.
    long GetLocalLog(char* user, long type, long logType, uint64_t start, uint64_t end,
                     std::vector<CLocalLogInfo>& list) override;
    long GetLocalLog(int id, KvDOMAIN::LocalLogInfo& info) override;
    long GetLocalLog(uint64_t start, uint64_t end,
                     std::vector<KvDOMAIN::LocalLogInfo>& list) override;
    long GetLocalLog(uint64_t start, std::vector<KvDOMAIN::LocalLogInfo>& list) override;
    long GetLocalLog(std::vector<KvDOMAIN::LocalLogInfo>& list) override;
    long DeleteLocalLog(uint64_t start, uint64_t end) override;
    // One argument means a row id, two mean a time range. DeleteLocalLog(5) therefore addresses
    // row 5, not everything since time 5.
    long DeleteLocalLog(long id) override;
    int WriteClientTriggerInfo(KvDOMAIN::ClientTriggerInfo& notice) override;
    int GetClientTriggerDevList(std::string& deviceId, std::vector<std::string>& cameras) override;
    int ClearAlarmInfoLog() override;
    // The listener is passed as a raw pointer and must outlive its registration. Removal goes by
    // key and returns the pointer, so its owner can dispose of it afterwards.
    int AddDataUpdateListener(IDataUpdateListener* listener) override;
    IDataUpdateListener* RemoveDataUpdateListener(long key) override;
    int AddDeviceStatusListener(IEncoderOnlineListener* listener) override;
    IEncoderOnlineListener* RemoveDeviceStatusListener(long key) override;

private:
    // Gives tests access to the private constructor and members, which other code cannot reach.
    friend class BusinessManagerTestAccess;
    BusinessManager();
    DataManager& GetDataManagerHandle();

    // Private, and only declared here, so methods that use it belong in the source file that holds
    // its body; a call from elsewhere would fail to link. The callable's outcome reaches the
    // caller as a long.
    template <typename Call>
    long WithNet(Call call);

    // A plain pointer without a lock or atomic. Creation is free of races only because the first
    // GetInstance call happens before other threads use the library.
    static BusinessManager* s_pBusinessMgr;

    // Keep this declared before talkback_. Members are destroyed in reverse order, so the talkback
    // control, which works over this manager's net interface, goes first while the implementation
    // still exists.
    std::unique_ptr<BusinessManagerImpl> impl_;
    std::unique_ptr<ITalkbackControl> talkback_;  // set at start-up, before any thread uses it
};
