/*
 * Declares the fake net interface that tests script before a call and read after it. A test sets
 * results by operation name, lets the code under test make its calls, then reads the log, the
 * notifier or the talkback state through the getters. Getters and overrides share one mutex, so
 * they may run on different threads. No operation calls back into the code under test by itself; a
 * test does that with the notifier or callback it reads here.
 */
#pragma once
// A recording stand-in for the net interface: each call is kept with its arguments in text
// (numbers and texts by value, records and buffers by address) and answers the scripted
// result of its operation (0 unless set).
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Business/INetInterface.h"

class FakeNetInterface : public INetInterface {
public:
    // One logged call. Name is the method name without a signature, so overloads share it; Args
    // has one text per parameter in declared order.
    struct Call {
        std::string Name;
        std::vector<std::string> Args;
    };

    // The operation is the method name, such as "QueryPrivilege", and must match it exactly:
    // another name is stored but never used. The result applies to later calls until it is set
    // again.
    void SetResult(const std::string& operation, long result);
    // Returns a copy, so the caller can walk it while other threads go on logging. The log is
    // never cleared, so calls from a test's setup are still in front.
    std::vector<Call> Calls() const;
    // Null until SetIFNotifier was given a notifier. The fake does not own it, so use it only
    // while the object that registered it lives.
    IKvNetIFNotifier* Notifier() const;
    // The play callback and user of the last StartTalkBack, and the bytes of every
    // SendTalkBackData in order.
    TalkbackAudioCallback TalkbackCallback() const;
    void* TalkbackUser() const;
    // Null buffers and lengths of 0 or less leave no entry, so an index here can differ from that
    // of the send in Calls().
    std::vector<std::string> TalkbackSent() const;

    long SetIFNotifier(IKvNetIFNotifier* n) override;
    long Login(const char* serverIp, int port, const char* userName, const char* password,
               int reserved) override;
    long Logout() override;
    long StartReconnect(bool enable) override;
    long Subscribe(int type, bool on) override;
    int SubscribeGPSInfo(std::string cameraId, int on) override;
    long SetKeepAlive(int interval, int count) override;
    long QueryCamera() override;
    long QueryDepartment() override;
    long QueryDeviceOnLineStatus() override;
    long QueryUserIDInfo() override;
    long QueryMonitorWall() override;
    long QueryAsset() override;
    long QueryCustomGroupDir() override;
    long QuerySceneDir() override;
    long QueryDecOutChann() override;
    long QueryDecStrategy() override;
    // Out-parameters such as info, changed in RequestChangePW and the rates at the end are left
    // untouched, so code under test sees its own initial values.
    long QueryWebSvrAddrInfo(KvDOMAIN::WebServiceImplInfo& info) override;
    long QueryPrivilege(int type) override;
    long UploadCustomGroup(int operation, std::vector<KvDOMAIN::CustomGroup>& groups) override;
    long UploadCustomGroupCamera(int operation,
                                 std::vector<KvDOMAIN::Group_Camera>& members) override;
    long UploadScene(int operation, std::vector<KvDOMAIN::Scene>& scenes) override;
    long UploadSceneCamera(int operation, std::vector<KvDOMAIN::Scene_Camera>& members) override;
    long RequestChangePW(const char* password, bool& changed) override;
    long RecordFileQuery(HLV_DATA_TYPE::RECORD_FILECOND* condition) override;
    long RecordMarkQuery(HLV_DATA_TYPE::RECORD_MARKCOND* condition) override;
    long UploadRecordMark(std::vector<KvDOMAIN::RecordMark>& marks) override;
    long DeleteRecordMark(std::vector<std::string>& markIds) override;
    long PTZControl(const char* cameraId, int command, int speed) override;
    long PTZPreset(const char* cameraId, int command, int preset) override;
    long PTZTrack(const char* cameraId, int command, int track) override;
    long PTZCruise(const char* cameraId, int command, int cruise, int value) override;
    long PTZScan(const char* cameraId, int command, int scan, int value) override;
    long GetAlarmSvrAddrInfo(KvDOMAIN::ServiceImplInfo& info) override;
    long LoginAlarmSvr(const char* serverIp, int port, const char* userName, const char* password,
                       int reserved) override;
    long LogoutAlarmSvr() override;
    long SetAlarmReconnect(bool enable) override;
    long RequestEmergency(const char* cameraId, long value, bool on) override;
    long UploadDecStrategy(std::vector<KvDOMAIN::DecStrategy>& strategies, int operation) override;
    long AddDecStrategy(KvDOMAIN::DecStrategy& strategy) override;
    long AddSpecDecOutTour(KvDOMAIN::SpecDecOutTour& tour) override;
    long AddSpecDecDisTourList(KvDOMAIN::SpecDecDisTourList& list) override;
    long DelDecStrategy(std::string strategyId) override;
    long DelDecOutTour(KvDOMAIN::SpecDecOutTourID& tourId) override;
    long DelDecDisTourList(KvDOMAIN::SpecDecDisTourIDList& idList) override;
    long UpdateDecOutStrategyPos(std::string strategyId, std::string outputId,
                                 HLV_DATA_TYPE::HLV_RECT rect) override;
    long DeleteDecStrategy(std::vector<std::string> strategyIds) override;
    long StartDecStrategy(const char* strategyId) override;
    long StopDecStrategy(const char* strategyId) override;
    long ReplaceDecDisTourList(const KvDOMAIN::SpecDecDisTourList& list, bool flag,
                               std::string text) override;
    long SetSpecDecDisStrategyAutoDec(const KvDOMAIN::SpecDecDisStrategyID& strategyId,
                                      bool on) override;
    long SetReconnectInfo(bool enable, unsigned int interval) override;
    long StartRealPlay(const char* cameraId, long hwnd, RawDataCallback fn, void* user) override;
    long StopRealPlay(long channel) override;
    long SetYUVCallback(long channel, DecodedFrameCallback fn, void* user) override;
    long CapturePic(long channel, const char* path, int format) override;
    long StartRecord(long channel, const char* path, int format) override;
    long StopRecord(long channel) override;
    long AudioOpen(long channel) override;
    long AudioClose(long channel) override;
    long StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                       RawDataCallback fn, void* user) override;
    // Logs under the same name as the overload above, so one scripted result answers both. They
    // differ in the number of Args: five there, six here, with the address of the list in fourth
    // place.
    long StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                       std::list<HLV_DATA_TYPE::RECORD_INFO>& records, RawDataCallback fn,
                       void* user) override;
    long StopPlayback(long channel) override;
    long ControlPlayback(long channel, HLV_DATA_TYPE::MediaControl& ctl) override;
    long StartRecordDownload(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position, RawDataCallback fn,
                             void* user) override;
    long StopRecordDownload(long channel) override;
    long RecordDownloadCtrl(long channel, HLV_DATA_TYPE::MediaControl& ctl) override;
    long LockVideoChannel(long channel, bool lock, std::string& text) override;
    // Keeps its callback and user for the getters above; the other operations that take a callback
    // only log theirs.
    long StartTalkBack(const char* cameraId, TalkbackAudioCallback fn, void* user) override;
    long StopTalkBack(long channel) override;
    long SendTalkBackData(long channel, unsigned char* pcm, int len) override;
    long GetVideoResolution(long channel, Kv_VIDEO_RESOLUSTION& resolution) override;
    long GetPlayFPS(long channel, float& fps) override;
    long GetDecodeFPS(long channel, float& fps) override;
    long GetVideoKBPS(long channel, float& kbps) override;

private:
    // Arguments are taken by reference so that the logged address of a record is that of the
    // object in the calling override, not of a copy made on the way.
    template <typename... Args>
    long Rec(const char* name, const Args&... args);

    // mutable so the const getters can lock it. It is not recursive: overrides call Rec first and
    // lock only once it has returned.
    mutable std::mutex lock_;
    std::vector<Call> calls_;                           // guarded by lock_
    std::map<std::string, long> results_;               // guarded by lock_
    IKvNetIFNotifier* notifier_ = nullptr;              // guarded by lock_
    TalkbackAudioCallback talkbackCallback_ = nullptr;  // guarded by lock_
    void* talkbackUser_ = nullptr;                      // guarded by lock_
    std::vector<std::string> talkbackSent_;             // guarded by lock_
};
