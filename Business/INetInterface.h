/*
 * Declares the calls the business side can make on a net interface, and the factory that makes
 * such an object. The factory hands the interface out in a unique_ptr, so the caller owns it and
 * ends it by dropping the pointer. Calls report through a returned number, and those that yield
 * more also fill a reference supplied by the caller. Streams pair a callback with an opaque user
 * pointer at the start, and are addressed by a channel number afterwards.
 */
#pragma once
// The seam between the business library and the net interface: the operations it asks of
// the net interface, so that tests put a recording stand-in where the real one would be.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Channels/Quillo/CQuillo.h"

class INetInterface {
public:
    // Must stay virtual: the owner deletes through a unique_ptr to this base, and the
    // implementer's own clean-up has to run then.
    virtual ~INetInterface() = default;

    virtual long SetIFNotifier(IKvNetIFNotifier* n) = 0;
    virtual long Login(const char* serverIp, int port, const char* userName, const char* password,
                       int reserved) = 0;
    virtual long Logout() = 0;
    virtual long StartReconnect(bool enable) = 0;
    virtual long Subscribe(int type, bool on) = 0;
    // Takes an int switch and returns int, where Subscribe takes a bool and returns long; an
    // override must match these types exactly.
    virtual int SubscribeGPSInfo(std::string cameraId, int on) = 0;
    virtual long SetKeepAlive(int interval, int count) = 0;
    virtual long QueryCamera() = 0;
    virtual long QueryDepartment() = 0;
    virtual long QueryDeviceOnLineStatus() = 0;
    virtual long QueryUserIDInfo() = 0;
    virtual long QueryMonitorWall() = 0;
    virtual long QueryAsset() = 0;
    virtual long QueryCustomGroupDir() = 0;
    virtual long QuerySceneDir() = 0;
    virtual long QueryDecOutChann() = 0;
    virtual long QueryDecStrategy() = 0;
    // Unlike the queries without arguments around it, this one is given a record by reference for
    // its answer.
    virtual long QueryWebSvrAddrInfo(KvDOMAIN::WebServiceImplInfo& info) = 0;
    virtual long QueryPrivilege(int type) = 0;
    virtual long UploadCustomGroup(int operation, std::vector<KvDOMAIN::CustomGroup>& groups) = 0;
    virtual long UploadCustomGroupCamera(int operation,
                                         std::vector<KvDOMAIN::Group_Camera>& members) = 0;
    virtual long UploadScene(int operation, std::vector<KvDOMAIN::Scene>& scenes) = 0;
    virtual long UploadSceneCamera(int operation, std::vector<KvDOMAIN::Scene_Camera>& members) = 0;
    // There are two outcomes to look at: the returned number and the changed flag.
    virtual long RequestChangePW(const char* password, bool& changed) = 0;
    virtual long RecordFileQuery(HLV_DATA_TYPE::RECORD_FILECOND* condition) = 0;
    virtual long RecordMarkQuery(HLV_DATA_TYPE::RECORD_MARKCOND* condition) = 0;
    virtual long UploadRecordMark(std::vector<KvDOMAIN::RecordMark>& marks) = 0;
    virtual long DeleteRecordMark(std::vector<std::string>& markIds) = 0;
    virtual long PTZControl(const char* cameraId, int command, int speed) = 0;
    virtual long PTZPreset(const char* cameraId, int command, int preset) = 0;
    virtual long PTZTrack(const char* cameraId, int command, int track) = 0;
    virtual long PTZCruise(const char* cameraId, int command, int cruise, int value) = 0;
    virtual long PTZScan(const char* cameraId, int command, int scan, int value) = 0;
    virtual long GetAlarmSvrAddrInfo(KvDOMAIN::ServiceImplInfo& info) = 0;
    virtual long LoginAlarmSvr(const char* serverIp, int port, const char* userName,
                               const char* password, int reserved) = 0;
    virtual long LogoutAlarmSvr() = 0;
    virtual long SetAlarmReconnect(bool enable) = 0;
    virtual long RequestEmergency(const char* cameraId, long value, bool on) = 0;
    // The list comes before the operation here, while the group and scene uploads take the
    // operation first. Swapped arguments do not compile, as an int cannot bind to the vector
    // reference.
    virtual long UploadDecStrategy(std::vector<KvDOMAIN::DecStrategy>& strategies,
                                   int operation) = 0;
    virtual long AddDecStrategy(KvDOMAIN::DecStrategy& strategy) = 0;
    virtual long AddSpecDecOutTour(KvDOMAIN::SpecDecOutTour& tour) = 0;
    virtual long AddSpecDecDisTourList(KvDOMAIN::SpecDecDisTourList& list) = 0;
    virtual long DelDecStrategy(std::string strategyId) = 0;
    virtual long DelDecOutTour(KvDOMAIN::SpecDecOutTourID& tourId) = 0;
    virtual long DelDecDisTourList(KvDOMAIN::SpecDecDisTourIDList& idList) = 0;
    virtual long UpdateDecOutStrategyPos(std::string strategyId, std::string outputId,
                                         HLV_DATA_TYPE::HLV_RECT rect) = 0;
    // The list is taken by value, so an implementer owns its copy and may move it onwards.
    virtual long DeleteDecStrategy(std::vector<std::string> strategyIds) = 0;
    virtual long StartDecStrategy(const char* strategyId) = 0;
    virtual long StopDecStrategy(const char* strategyId) = 0;
    // The list is const here but not in AddSpecDecDisTourList, so a const list can be passed to
    // this call and not to that one.
    virtual long ReplaceDecDisTourList(const KvDOMAIN::SpecDecDisTourList& list, bool flag,
                                       std::string text) = 0;
    virtual long SetSpecDecDisStrategyAutoDec(const KvDOMAIN::SpecDecDisStrategyID& strategyId,
                                              bool on) = 0;
    virtual long SetReconnectInfo(bool enable, unsigned int interval) = 0;
    // The window handle travels as a long, which has 32 bits on 64-bit Windows. Window handles
    // keep to 32 significant bits there and survive the cast, but an ordinary pointer would be cut
    // short, which is why user is a void pointer.
    virtual long StartRealPlay(const char* cameraId, long hwnd, RawDataCallback fn, void* user) = 0;
    // Stopping needs the channel number, not the camera id given at the start, so the caller has
    // to keep that number.
    virtual long StopRealPlay(long channel) = 0;
    virtual long SetYUVCallback(long channel, DecodedFrameCallback fn, void* user) = 0;
    virtual long CapturePic(long channel, const char* path, int format) = 0;
    virtual long StartRecord(long channel, const char* path, int format) = 0;
    virtual long StopRecord(long channel) = 0;
    virtual long AudioOpen(long channel) = 0;
    virtual long AudioClose(long channel) = 0;
    virtual long StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                               RawDataCallback fn, void* user) = 0;
    // Overload told apart by the extra list between hwnd and fn: five arguments pick the one
    // above, six pick this one. An implementer has to override both or it stays abstract.
    virtual long StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                               std::list<HLV_DATA_TYPE::RECORD_INFO>& records, RawDataCallback fn,
                               void* user) = 0;
    virtual long StopPlayback(long channel) = 0;
    virtual long ControlPlayback(long channel, HLV_DATA_TYPE::MediaControl& ctl) = 0;
    // The position is 64-bit here but an int in StartPlayback: 3000000000 fits in this parameter
    // and would overflow the other, so do not pass one on to the other unchecked.
    virtual long StartRecordDownload(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position,
                                     RawDataCallback fn, void* user) = 0;
    virtual long StopRecordDownload(long channel) = 0;
    virtual long RecordDownloadCtrl(long channel, HLV_DATA_TYPE::MediaControl& ctl) = 0;
    virtual long LockVideoChannel(long channel, bool lock, std::string& text) = 0;
    virtual long StartTalkBack(const char* cameraId, TalkbackAudioCallback fn, void* user) = 0;
    virtual long StopTalkBack(long channel) = 0;
    // The buffer is not const, so a caller cannot pass read-only audio without a copy.
    virtual long SendTalkBackData(long channel, unsigned char* pcm, int len) = 0;
    virtual long GetVideoResolution(long channel, Kv_VIDEO_RESOLUSTION& resolution) = 0;
    virtual long GetPlayFPS(long channel, float& fps) = 0;
    virtual long GetDecodeFPS(long channel, float& fps) = 0;
    virtual long GetVideoKBPS(long channel, float& kbps) = 0;
};

// Makes the net interface and runs the process-wide start-up and shut-down of its libraries.
class INetInterfaceFactory {
public:
    virtual ~INetInterfaceFactory() = default;
    // The root is a non-const char pointer, so a string literal does not convert to it; pass a
    // writable buffer.
    virtual long Init(char* root) = 0;
    virtual long UnInit() = 0;
    // Null on failure, with the code stored through err.
    virtual std::unique_ptr<INetInterface> CreateInterface(int transport, int mediaPort,
                                                           const char* localIp, int sipPort,
                                                           long* err) = 0;
};
