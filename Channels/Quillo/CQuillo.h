#pragma once
// The net interface: the one door of the business library to the platform and the media
// channels. Platform operations pass through to the net media layer; channels are opened here
// and named by process-wide handles (the first is 1, none is reused). Results: 0 or a handle
// on success; -1 missing argument, object or channel, -3 out of memory, -1003 ACE failed,
// -1352 a talkback already runs; other codes come unchanged from the layers below.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Channels/Quillo/IKvNetIFNotifier.h"
#include "Common/Domain/LocalRecords.h"
#include "Common/Domain/NoticeRecords.h"
#include "Common/Domain/RecordingRecords.h"
#include "Common/Domain/ResourceRecords.h"
#include "Common/Domain/WallRecords.h"

class CKvNetIFManager;
class CTessel;

// The first argument of every callback is the channel handle the start operation returned.
typedef void (*RawDataCallback)(long channel, int extValue, char payloadType, const char* data,
                                int len, void* user);
typedef void (*DecodedFrameCallback)(long channel, const char* frame, unsigned int size, long width,
                                     long height, void* user);
typedef void (*AVFrameCallback)(long channel, void* frame, long, long, void* user);
typedef void (*TalkbackAudioCallback)(long channel, void* pcm, int len, void* user);

class CQuillo {
public:
    // Once per process before anything else; the root is handed to the player adaptor.
    static long Init(char* root);
    static long UnInit();
    // The media port and the signalling port go no further than here.
    static CQuillo* CreateInterface(int transport, int mediaPort, const char* localIp, int sipPort,
                                    long* err);
    static void DestroyInterface(CQuillo* p);

    virtual ~CQuillo();
    CQuillo(const CQuillo&) = delete;
    CQuillo& operator=(const CQuillo&) = delete;

    // -1 for null; nothing changes.
    long SetIFNotifier(IKvNetIFNotifier* n);

    // Platform operations, passed through to the net media layer.
    long Login(const char* serverIp, int port, const char* userName, const char* password,
               int reserved);
    long Logout();
    long StartReconnect(bool enable);
    long Subscribe(int type, bool on);
    int SubscribeGPSInfo(std::string cameraId, int on);
    long SetKeepAlive(int interval, int count);
    long QueryCamera();
    long QueryDepartment();
    long QueryRecordPolicyDir();
    long QueryDeviceOnLineStatus();
    long QueryUserIDInfo();
    long QueryMonitorWall();
    long QueryAsset();
    long QueryCustomGroupDir();
    long QuerySceneDir();
    long QueryDecOutChann();
    long QueryDecStrategy();
    long QueryWebSvrAddrInfo(KvDOMAIN::WebServiceImplInfo& info);
    long QueryPrivilege(int type);
    long UploadCustomGroup(int operation, std::vector<KvDOMAIN::CustomGroup>& groups);
    long UploadCustomGroupCamera(int operation, std::vector<KvDOMAIN::Group_Camera>& members);
    long UploadScene(int operation, std::vector<KvDOMAIN::Scene>& scenes);
    long UploadSceneCamera(int operation, std::vector<KvDOMAIN::Scene_Camera>& members);
    long RequestChangePW(const char* password, bool& changed);
    long RecordFileQuery(HLV_DATA_TYPE::RECORD_FILECOND* condition);
    long RecordMarkQuery(HLV_DATA_TYPE::RECORD_MARKCOND* condition);
    long UploadRecordMark(std::vector<KvDOMAIN::RecordMark>& marks);
    long DeleteRecordMark(std::vector<std::string>& markIds);
    long NotifyDecStrategySync(std::vector<KvDOMAIN::DecStrategySyncInfo>& list);
    long PTZControl(const char* cameraId, int command, int speed);
    long PTZPreset(const char* cameraId, int command, int preset);
    long PTZTrack(const char* cameraId, int command, int track);
    long PTZCruise(const char* cameraId, int command, int cruise, int value);
    long PTZScan(const char* cameraId, int command, int scan, int value);
    long GetAlarmSvrAddrInfo(KvDOMAIN::ServiceImplInfo& info);
    long LoginAlarmSvr(const char* serverIp, int port, const char* userName, const char* password,
                       int reserved);
    long LogoutAlarmSvr();
    long SetAlarmReconnect(bool enable);
    long RequestEmergency(const char* cameraId, long value, bool on);
    long UploadDecStrategy(std::vector<KvDOMAIN::DecStrategy>& strategies, int operation);
    long AddDecStrategy(KvDOMAIN::DecStrategy& strategy);
    long AddSpecDecOutTour(KvDOMAIN::SpecDecOutTour& tour);
    long AddSpecDecDisTourList(KvDOMAIN::SpecDecDisTourList& list);
    long DelDecStrategy(std::string strategyId);
    long DelDecOutTour(KvDOMAIN::SpecDecOutTourID& tourId);
    long DelDecDisTourList(KvDOMAIN::SpecDecDisTourIDList& idList);
    long UpdateDecOutStrategyPos(std::string strategyId, std::string outputId,
                                 HLV_DATA_TYPE::HLV_RECT rect);
    long DeleteDecStrategy(std::vector<std::string> strategyIds);
    long StartDecStrategy(const char* strategyId);
    long StopDecStrategy(const char* strategyId);
    long ReplaceDecDisTourList(const KvDOMAIN::SpecDecDisTourList& list, bool flag,
                               std::string text);
    long SetSpecDecDisStrategyAutoDec(const KvDOMAIN::SpecDecDisStrategyID& strategyId, bool on);

    // Stream reconnect of channels opened from now on; the interval is in milliseconds.
    long SetReconnectInfo(bool enable, unsigned int interval);

    // Channels.
    long StartRealPlay(const char* cameraId, long hwnd, RawDataCallback fn, void* user);
    long StopRealPlay(long channel);
    long SetYUVCallback(long channel, DecodedFrameCallback fn, void* user);
    long SetAVFrameCallback(long channel, AVFrameCallback fn, void* user);
    // Format 0 ".bmp", 1 ".jpg".
    long CapturePic(long channel, const char* path, int format);
    // Format 0 ".mp4".
    long StartRecord(long channel, const char* path, int format);
    long StopRecord(long channel);
    long AudioOpen(long channel);
    long AudioClose(long channel);
    // Positions are 64-bit: a recording may be longer than 2 GiB.
    long StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position, long hwnd,
                       RawDataCallback fn, void* user);
    long StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position, long hwnd,
                       std::list<HLV_DATA_TYPE::RECORD_INFO>& records, RawDataCallback fn,
                       void* user);
    long StopPlayback(long channel);
    long ControlPlayback(long channel, HLV_DATA_TYPE::MediaControl& ctl);
    long StartRecordDownload(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position,
                             RawDataCallback fn, void* user);
    long StopRecordDownload(long channel);
    long RecordDownloadCtrl(long channel, HLV_DATA_TYPE::MediaControl& ctl);
    long StartPlayLocalFile(const char* path, long hwnd);
    long StopPlayLocalFile(long channel);
    long GetFileTotalTime(long channel, unsigned long& seconds);
    long GetPlayedTime(long channel, unsigned long& seconds);
    long SetFilePlayPos(long channel, float pos);
    long PauseFilePlay(long channel, long pause);
    long SlowDownFilePlay(long channel);
    long AccelarateFilePlay(long channel);
    long LockVideoChannel(long channel, bool lock, std::string& text);
    long StartTalkBack(const char* cameraId, TalkbackAudioCallback fn, void* user);
    long StopTalkBack(long channel);
    long SendTalkBackData(long channel, unsigned char* pcm, int len);
    long GetVideoResolution(long channel, Kv_VIDEO_RESOLUSTION& resolution);
    long GetPlayFPS(long channel, float& fps);
    long GetDecodeFPS(long channel, float& fps);
    long GetVideoKBPS(long channel, float& kbps);

private:
    CQuillo(CKvNetIFManager* manager, CTessel* layer);

    CKvNetIFManager* manager;  // owned
    CTessel* layer;            // owned; destroyed with CTessel::DestroyTessel
};
