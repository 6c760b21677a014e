/*
 * Declares the class a client program drives, whose work is carried by the manager it points to.
 * The calls build on one another: the manager opens a stream only when its connector exists, a
 * notifier has been set and a main session is there, so creation, SetNotifier and Login come
 * before the first open. An open returns a handle without waiting for media, and what becomes of
 * the stream follows as statuses carrying that handle.
 */
#pragma once
// The net media layer: the client's one door to the platform. It logs in, sends every request,
// opens and closes the media streams and hands every answer, notice, frame and stream status to
// one INetMediaNotifier. Results are long: 0, a handle or a session id for success, else a
// negative code (below, or the signalling library's or the transmitter's passed on).
#include <cstdint>
#include <string>
#include <vector>

#include "Channels/Tessel/INetMediaNotifier.h"
#include "Common/Domain/MediaInfo.h"

// Only declared here, so users of this header do not pull in the session, connector and stream
// factories.
class CTesselManager;

constexpr long kTesselErrFailed = -1;
constexpr long kTesselErrNoMemory = -3;
constexpr long kTesselErrNoStream = -5;
constexpr long kTesselErrNotInitialised = -6;
constexpr long kTesselErrAceInit = -1003;
constexpr long kTesselErrNoServer = -1400;
constexpr long kTesselErrServerStart = -1401;

class CTessel {
public:
    static long Init();
    static long UnInit();
    // transport 2 carries media over TCP, any other value over UDP. Ports 0 take free ports.
    // Null on failure with the code in *err.
    static CTessel* CreateTessel(int transport, int mediaPort, const char* localIp, int sipPort,
                                 long* err);
    // No thread of the object runs after it returns.
    static void DestroyTessel(CTessel* tessel);

    virtual ~CTessel();
    CTessel(const CTessel&) = delete;
    CTessel& operator=(const CTessel&) = delete;

    // Needed before the first open: in the manager it starts the status task and connects the
    // answer and data callbacks, and until that has succeeded opens are refused with -1.
    long SetNotifier(INetMediaNotifier* notifier);
    // Success gives the id of the main session, not 0. After a failure the manager releases that
    // session, so streams cannot be opened again before another login.
    long Login(const char* serverIp, int serverPort, const char* user, const char* password,
               int userType);
    long SetKeepAlive(int seconds, int count);
    long StartReconnect(bool enable, int seconds);
    long Logout();
    long Subscribe(int type, bool on);
    long SubscribeGPSInfo(std::string id, int flag);
    long QueryCamera();
    long QueryDepartment();
    long QueryRecordPolicyDir();
    long QueryAsset();
    long QueryCustomGroupDir();
    long QuerySceneDir();
    long QueryPrivilege(int type);
    // A stream takes the value and the switch from the manager when it is opened; streams already
    // open keep theirs.
    long SetStreamTimeOut(unsigned ms, bool enable);
    long OpenRealStream(const char* cameraId, bool flag);
    long OpenRealStream(const char* cameraId, KvDOMAIN::MediaInfo& info);
    // The handle must belong to a stream of this kind: the manager casts the stream it finds and
    // answers -5 when the cast fails. Closing waits for the stream's thread to end.
    long CloseRealStream(long handle);
    long RecordFileQuery(HLV_DATA_TYPE::RECORD_FILECOND* cond);
    long RecordMarkQuery(HLV_DATA_TYPE::RECORD_MARKCOND* cond);
    long UploadRecordMark(std::vector<KvDOMAIN::RecordMark>& marks);
    long DeleteRecordMark(std::vector<std::string>& ids);
    long QueryUserIDInfo();
    long QueryMonitorWall();
    long QueryWebSvrAddrInfo(KvDOMAIN::WebServiceImplInfo& info);
    long UploadCustomGroup(int op, std::vector<KvDOMAIN::CustomGroup>& groups);
    long UploadCustomGroupCamera(int op, std::vector<KvDOMAIN::Group_Camera>& cameras);
    long UploadScene(int op, std::vector<KvDOMAIN::Scene>& scenes);
    long UploadSceneCamera(int op, std::vector<KvDOMAIN::Scene_Camera>& cameras);
    long RequestChangePW(const char* newPassword, bool& result);
    long OpenPlaybackStream(HLV_DATA_TYPE::RECORD_INFO* info, int64_t position, bool flag);
    long ClosePlaybackStream(long handle);
    long OpenDownloadStream(HLV_DATA_TYPE::RECORD_INFO* info, int64_t position, bool flag);
    long CloseDownloadStream(long handle);
    long NotifyDecStrategySync(std::vector<KvDOMAIN::DecStrategySyncInfo>& entries);
    long NotifyDeviceOnOffStatus(std::vector<KvDOMAIN::DeviceOnOffStatus>& devices);
    long RecordPlaybackControl(long handle, HLV_DATA_TYPE::MediaControl& control);
    long RecordDownloadControl(long handle, HLV_DATA_TYPE::MediaControl& control);
    // Read when a stream is made and fixed for its life, so a change affects only streams opened
    // later.
    long SetReceiveDataMode(bool frames);
    long PTZControl(const char* cameraId, int command, int speed);
    long PTZPreset(const char* cameraId, int command, int preset);
    long PTZCruise(const char* cameraId, int command, int group, int speed);
    long PTZTrack(const char* cameraId, int command, int track);
    long PTZScan(const char* cameraId, int command, int group, int speed);
    long GetAlarmSvrAddrInfo(KvDOMAIN::ServiceImplInfo& info);
    long LoginAlarmServer(const char* serverIp, int serverPort, const char* user,
                          const char* password, int userType);
    long LogoutAlarmServer();
    long StartAlarmReconnect(bool enable);
    long LockStream(long handle, bool lock, std::string& result);
    long RequestEmergency(const char* id, long value, bool flag);
    long ResponseStatus(int a, int b);
    long StartTalkBack(const char* cameraId, bool flag);
    long StopTalkBack(long handle);
    // Voice goes out on the stream's transport session, which exists only after the platform's
    // answer has been handled; before that the stream's SendData returns -1.
    long SendTalkBackData(long handle, char* data, int length);
    long QueryDeviceOnLineStatus();
    long QueryDecOutChann();
    long QueryDecStrategy();
    long UploadDecStrategy(std::vector<KvDOMAIN::DecStrategy>& strategies, int op);
    long AddDecStrategy(KvDOMAIN::DecStrategy& strategy);
    long AddSpecDecOutTour(KvDOMAIN::SpecDecOutTour& tour);
    long AddSpecDecDisTourList(KvDOMAIN::SpecDecDisTourList& tours);
    long DelDecStrategy(std::string id);
    long DelDecOutTour(KvDOMAIN::SpecDecOutTourID& tour);
    long DelDecDisTourList(KvDOMAIN::SpecDecDisTourIDList& tours);
    long UpdateDecOutStrategyPos(std::string strategyId, std::string outStrategyId,
                                 HLV_DATA_TYPE::HLV_RECT rect);
    long DeleteDecStrategy(std::vector<std::string> ids);
    long StartDecStrategy(const char* id);
    long StopDecStrategy(const char* id);
    long ReplaceDecDisTourList(const KvDOMAIN::SpecDecDisTourList& tours, bool flag,
                               std::string text);
    long SetSpecDecDisStrategyAutoDec(const KvDOMAIN::SpecDecDisStrategyID& strategy, bool on);
    long LockStreamNotify(long handle, bool lock);
    long UpdateRTStreamLevelNotify(long handle, int level);

    // What tests read back: the stored stream time-out and its switch.
    unsigned GetStreamTimeOut() const;
    bool IsStreamTimeOutEnabled() const;

private:
    // Private, so outside code gets its objects through CreateTessel, which can hand back an error
    // code as a constructor cannot.
    CTessel();

    CTesselManager* m_pManager = nullptr;
};
