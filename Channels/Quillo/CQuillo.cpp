/*
 * Fronts two objects that do the work: a CTessel layer, which takes login, queries, uploads,
 * camera control, alarm and decoder strategy calls, and a CKvNetIFManager built on that layer,
 * which takes the calls on channels, from live play to talkback. Init brings up the libraries both
 * rest on and UnInit takes them down; between the two, CreateInterface builds the pair and the
 * destructor ends it. Most methods check the pointer they need and forward, so their result is
 * either kQuilloErrFailed from that check or whatever the layer or manager returned.
 */
#include "Channels/Quillo/CQuillo.h"

#include <ace/Init_ACE.h>

#include <new>

#include "Channels/Quillo/AllocatorBounds.h"
#include "Channels/Quillo/KvNetIFManager.h"
#include "Channels/Quillo/QuilloCodes.h"
#include "Channels/Quillo/QuilloLog.h"
#include "Channels/Tessel/Tessel.h"
#include "Players/Tamb/AudioCodecInterface.h"
#include "Players/Vantor/Vantor.h"

// From CTessel::Init on, a step runs only if the one before it gave no negative value, and the
// last value obtained is returned. If CTessel::Init gives 0 and Player_Init gives -5, AC_Init is
// skipped, the teardown runs and -5 comes back. A positive value counts as success.
long CQuillo::Init(char* root) {
    // First, because the failures below are logged.
    QuilloLogInit();
    // Set ahead of any channel. A second Init does not set the limits again, since BoundAllocator
    // does its work once per process.
    quillo_memory::BoundAllocator();
    // ACE::init gives 1 when ACE is already up, so just -1 is a failure. Nothing that needs
    // undoing has been started yet, hence the direct return.
    if (ACE::init() == -1) {
        QuilloLog(1, "ACE::init failed!");
        return kQuilloErrAce;
    }
    long result = CTessel::Init();
    if (result < 0) {
        QuilloLog(1, "CTessel::init failed!");
    } else {
        result = Player_Init(root);
        if (result < 0) {
            QuilloLog(1, "Player_Init failed!");
        } else {
            result = AC_Init();
        }
    }
    // One teardown serves all three steps. AC_UnInit has no place in it: AC_Init is the last step,
    // so on this path it either failed or was not reached. ACE goes last because it came up before
    // the others.
    if (result < 0) {
        CTessel::UnInit();
        Player_Fini();
        ACE::fini();
    }
    return result;
}

// Audio goes first and ACE last, with the layer and the player in the same order as in Init's
// failure path. The destructor still calls into the layer and the manager, so interfaces are to be
// destroyed before this runs. The steps' own results are not looked at; the return is 0 in every
// case.
long CQuillo::UnInit() {
    AC_UnInit();
    CTessel::UnInit();
    Player_Fini();
    ACE::fini();
    return 0;
}

// Builds from the inside out: the layer, the manager on top of it, then the object that holds
// both. Returns null on failure, with the reason in err if the caller gave one; on success err is
// not written, so test the returned pointer and not the code. The result is released with
// DestroyInterface.
CQuillo* CQuillo::CreateInterface(int transport, int, const char* localIp, int, long* err) {
    long code = 0;
    // The ports go no further: the net media layer takes free ones.
    CTessel* layer = CTessel::CreateTessel(transport, 0, localIp, 0, &code);
    if (layer == nullptr) {
        // The layer's own code is passed on as it is; kQuilloErrNoMemory below is for the two
        // objects allocated here.
        if (err != nullptr) *err = code;
        return nullptr;
    }
    auto* manager = new (std::nothrow) CKvNetIFManager(layer);
    // A null manager makes quillo null as well, so the single test below covers both allocations.
    CQuillo* quillo = manager != nullptr ? new (std::nothrow) CQuillo(manager, layer) : nullptr;
    if (quillo == nullptr) {
        // No CQuillo exists to run the destructor, so both parts are released by hand. When the
        // manager itself was the failed allocation, delete on null does nothing and just the layer
        // is left to destroy.
        delete manager;
        CTessel::DestroyTessel(layer);
        if (err != nullptr) *err = kQuilloErrNoMemory;
    }
    return quillo;
}

// Runs the destructor, which ends the channels and the layer; a null pointer is accepted, as
// delete ignores it.
void CQuillo::DestroyInterface(CQuillo* p) { delete p; }

// Takes over both pointers: the destructor destroys the layer and deletes the manager, so the
// caller must not release them after this.
CQuillo::CQuillo(CKvNetIFManager* m, CTessel* l) : manager(m), layer(l) {}

// Every channel ends and both tasks are joined before the net media layer goes; the bridge
// and the registry go last, when no thread of the layer can reach them any more.
CQuillo::~CQuillo() {
    if (manager != nullptr) manager->Shutdown();
    CTessel::DestroyTessel(layer);
    delete manager;
}

// The notifier goes to the manager and not to the layer. No copy of the pointer is kept here.
long CQuillo::SetIFNotifier(IKvNetIFNotifier* n) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->SetIFNotifier(n);
}

long CQuillo::Login(const char* serverIp, int port, const char* userName, const char* password,
                    int reserved) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->Login(serverIp, port, userName, password, reserved);
}

long CQuillo::Logout() {
    if (layer == nullptr || manager == nullptr) return kQuilloErrFailed;
    // The channels are dropped while the layer is still logged in; the other way round they would
    // outlive the session they were opened in. Just the layer's logout decides the return value.
    manager->DropVideoChannels();
    return layer->Logout();
}

// A null condition gives the same code as a missing layer, so a caller cannot tell the two apart
// by the result.
long CQuillo::RecordFileQuery(HLV_DATA_TYPE::RECORD_FILECOND* condition) {
    if (layer == nullptr || condition == nullptr) return kQuilloErrFailed;
    return layer->RecordFileQuery(condition);
}

long CQuillo::RecordMarkQuery(HLV_DATA_TYPE::RECORD_MARKCOND* condition) {
    if (layer == nullptr || condition == nullptr) return kQuilloErrFailed;
    return layer->RecordMarkQuery(condition);
}

// Asks for the manager as well as the layer, as the next method does, though the layer alone does
// the work.
long CQuillo::ReplaceDecDisTourList(const KvDOMAIN::SpecDecDisTourList& list, bool flag,
                                    std::string text) {
    if (layer == nullptr || manager == nullptr) return kQuilloErrFailed;
    return layer->ReplaceDecDisTourList(list, flag, text);
}

long CQuillo::SetSpecDecDisStrategyAutoDec(const KvDOMAIN::SpecDecDisStrategyID& strategyId,
                                           bool on) {
    if (layer == nullptr || manager == nullptr) return kQuilloErrFailed;
    return layer->SetSpecDecDisStrategyAutoDec(strategyId, on);
}

// The interval is handed to the manager and not stored here, so StartReconnect below does not see
// it.
long CQuillo::SetReconnectInfo(bool enable, unsigned int interval) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->SetReconnectInfo(enable, interval);
}

long CQuillo::StartReconnect(bool enable) {
    if (layer == nullptr) return kQuilloErrFailed;
    // The 60 is fixed here: it does not follow the interval given to SetReconnectInfo.
    return layer->StartReconnect(enable, 60);
}

long CQuillo::Subscribe(int type, bool on) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->Subscribe(type, on);
}

// Unlike its neighbours this returns int and takes the switch as an int, which is forwarded
// without being reduced to 0 or 1.
int CQuillo::SubscribeGPSInfo(std::string cameraId, int on) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->SubscribeGPSInfo(cameraId, on);
}

long CQuillo::SetKeepAlive(int interval, int count) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->SetKeepAlive(interval, count);
}

// This and the parameterless queries after it have no output argument: the return value is a code,
// and what the query finds does not come back through the call.
long CQuillo::QueryCamera() {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->QueryCamera();
}

long CQuillo::QueryDepartment() {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->QueryDepartment();
}

long CQuillo::QueryRecordPolicyDir() {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->QueryRecordPolicyDir();
}

long CQuillo::QueryDeviceOnLineStatus() {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->QueryDeviceOnLineStatus();
}

long CQuillo::QueryUserIDInfo() {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->QueryUserIDInfo();
}

long CQuillo::QueryMonitorWall() {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->QueryMonitorWall();
}

long CQuillo::QueryAsset() {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->QueryAsset();
}

long CQuillo::QueryCustomGroupDir() {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->QueryCustomGroupDir();
}

long CQuillo::QuerySceneDir() {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->QuerySceneDir();
}

long CQuillo::QueryDecOutChann() {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->QueryDecOutChann();
}

long CQuillo::QueryDecStrategy() {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->QueryDecStrategy();
}

// Here the answer has a place in the call, the info reference. It is left as the caller had it
// when the layer is missing, so check the result before reading it.
long CQuillo::QueryWebSvrAddrInfo(KvDOMAIN::WebServiceImplInfo& info) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->QueryWebSvrAddrInfo(info);
}

long CQuillo::QueryPrivilege(int type) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->QueryPrivilege(type);
}

// The operation number is not interpreted here. The list is a non-const reference, here and in the
// uploads below, so the layer is able to change the caller's entries.
long CQuillo::UploadCustomGroup(int operation, std::vector<KvDOMAIN::CustomGroup>& groups) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->UploadCustomGroup(operation, groups);
}

long CQuillo::UploadCustomGroupCamera(int operation, std::vector<KvDOMAIN::Group_Camera>& members) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->UploadCustomGroupCamera(operation, members);
}

long CQuillo::UploadScene(int operation, std::vector<KvDOMAIN::Scene>& scenes) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->UploadScene(operation, scenes);
}

long CQuillo::UploadSceneCamera(int operation, std::vector<KvDOMAIN::Scene_Camera>& members) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->UploadSceneCamera(operation, members);
}

// When the layer is missing, changed keeps the caller's value; set it to false beforehand if it is
// read without checking the result.
long CQuillo::RequestChangePW(const char* password, bool& changed) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->RequestChangePW(password, changed);
}

long CQuillo::UploadRecordMark(std::vector<KvDOMAIN::RecordMark>& marks) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->UploadRecordMark(marks);
}

long CQuillo::DeleteRecordMark(std::vector<std::string>& markIds) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->DeleteRecordMark(markIds);
}

long CQuillo::NotifyDecStrategySync(std::vector<KvDOMAIN::DecStrategySyncInfo>& list) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->NotifyDecStrategySync(list);
}

// The camera control calls forward the command and its numbers without a range check, so the
// limits are up to the caller and the layer. They differ in what follows the command: one number
// here, for presets and for tracks, two for cruises and scans.
long CQuillo::PTZControl(const char* cameraId, int command, int speed) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->PTZControl(cameraId, command, speed);
}

long CQuillo::PTZPreset(const char* cameraId, int command, int preset) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->PTZPreset(cameraId, command, preset);
}

long CQuillo::PTZTrack(const char* cameraId, int command, int track) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->PTZTrack(cameraId, command, track);
}

long CQuillo::PTZCruise(const char* cameraId, int command, int cruise, int value) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->PTZCruise(cameraId, command, cruise, value);
}

long CQuillo::PTZScan(const char* cameraId, int command, int scan, int value) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->PTZScan(cameraId, command, scan, value);
}

// Fills in the caller's info and keeps nothing: LoginAlarmSvr does not look the address up, it has
// to be given one.
long CQuillo::GetAlarmSvrAddrInfo(KvDOMAIN::ServiceImplInfo& info) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->GetAlarmSvrAddrInfo(info);
}

// A login apart from Login, with its own address and user. Logout above makes no LogoutAlarmServer
// call itself, so LogoutAlarmSvr is the counterpart to use.
long CQuillo::LoginAlarmSvr(const char* serverIp, int port, const char* userName,
                            const char* password, int reserved) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->LoginAlarmServer(serverIp, port, userName, password, reserved);
}

long CQuillo::LogoutAlarmSvr() {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->LogoutAlarmServer();
}

// Passes the switch alone; unlike StartReconnect, no number goes with it.
long CQuillo::SetAlarmReconnect(bool enable) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->StartAlarmReconnect(enable);
}

long CQuillo::RequestEmergency(const char* cameraId, long value, bool on) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->RequestEmergency(cameraId, value, on);
}

// The list comes first and the operation second, the reverse of UploadCustomGroup and UploadScene.
long CQuillo::UploadDecStrategy(std::vector<KvDOMAIN::DecStrategy>& strategies, int operation) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->UploadDecStrategy(strategies, operation);
}

long CQuillo::AddDecStrategy(KvDOMAIN::DecStrategy& strategy) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->AddDecStrategy(strategy);
}

long CQuillo::AddSpecDecOutTour(KvDOMAIN::SpecDecOutTour& tour) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->AddSpecDecOutTour(tour);
}

long CQuillo::AddSpecDecDisTourList(KvDOMAIN::SpecDecDisTourList& list) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->AddSpecDecDisTourList(list);
}

// Removes by a single id; DeleteDecStrategy further down takes a list of ids and reaches a
// different layer method.
long CQuillo::DelDecStrategy(std::string strategyId) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->DelDecStrategy(strategyId);
}

long CQuillo::DelDecOutTour(KvDOMAIN::SpecDecOutTourID& tourId) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->DelDecOutTour(tourId);
}

long CQuillo::DelDecDisTourList(KvDOMAIN::SpecDecDisTourIDList& idList) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->DelDecDisTourList(idList);
}

// The rect and both ids are taken by value, so the layer cannot change the caller's own.
long CQuillo::UpdateDecOutStrategyPos(std::string strategyId, std::string outputId,
                                      HLV_DATA_TYPE::HLV_RECT rect) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->UpdateDecOutStrategyPos(strategyId, outputId, rect);
}

long CQuillo::DeleteDecStrategy(std::vector<std::string> strategyIds) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->DeleteDecStrategy(strategyIds);
}

long CQuillo::StartDecStrategy(const char* strategyId) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->StartDecStrategy(strategyId);
}

long CQuillo::StopDecStrategy(const char* strategyId) {
    if (layer == nullptr) return kQuilloErrFailed;
    return layer->StopDecStrategy(strategyId);
}

// From here to the end the calls go to the manager, and the layer pointer is not tested. The
// callback and its user pointer are handed on together and not kept in this object.
long CQuillo::StartRealPlay(const char* cameraId, long hwnd, RawDataCallback fn, void* user) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->StartRealPlay(cameraId, hwnd, fn, user);
}

// The channel number is not checked here, nor in the calls below that take one; judging an unknown
// one is left to the manager.
long CQuillo::StopRealPlay(long channel) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->StopRealPlay(channel);
}

long CQuillo::SetYUVCallback(long channel, DecodedFrameCallback fn, void* user) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->SetYUVCallback(channel, fn, user);
}

long CQuillo::SetAVFrameCallback(long channel, AVFrameCallback fn, void* user) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->SetAVFrameCallback(channel, fn, user);
}

long CQuillo::CapturePic(long channel, const char* path, int format) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->CapturePic(channel, path, format);
}

long CQuillo::StartRecord(long channel, const char* path, int format) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->StartRecord(channel, path, format);
}

long CQuillo::StopRecord(long channel) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->StopRecord(channel);
}

long CQuillo::AudioOpen(long channel) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->AudioOpen(channel);
}

long CQuillo::AudioClose(long channel) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->AudioClose(channel);
}

// The form without a record list: the manager's StartPlayback is the same one for both overloads
// and gets a null list here.
long CQuillo::StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position, long hwnd,
                            RawDataCallback fn, void* user) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->StartPlayback(record, position, hwnd, nullptr, fn, user);
}

long CQuillo::StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position, long hwnd,
                            std::list<HLV_DATA_TYPE::RECORD_INFO>& records, RawDataCallback fn,
                            void* user) {
    if (manager == nullptr) return kQuilloErrFailed;
    // The address of the caller's own list is passed, not a copy made here.
    return manager->StartPlayback(record, position, hwnd, &records, fn, user);
}

long CQuillo::StopPlayback(long channel) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->StopPlayback(channel);
}

// The control block is a non-const reference, so the manager can write to it as well as read it.
long CQuillo::ControlPlayback(long channel, HLV_DATA_TYPE::MediaControl& ctl) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->ControlPlayback(channel, ctl);
}

// Takes no window, unlike StartPlayback: the data callback is the only receiver named in the call.
long CQuillo::StartRecordDownload(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position,
                                  RawDataCallback fn, void* user) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->StartRecordDownload(record, position, fn, user);
}

long CQuillo::StopRecordDownload(long channel) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->StopRecordDownload(channel);
}

long CQuillo::RecordDownloadCtrl(long channel, HLV_DATA_TYPE::MediaControl& ctl) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->RecordDownloadCtrl(channel, ctl);
}

long CQuillo::StartPlayLocalFile(const char* path, long hwnd) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->StartPlayLocalFile(path, hwnd);
}

long CQuillo::StopPlayLocalFile(long channel) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->StopPlayLocalFile(channel);
}

// seconds is written by the manager at most; with no manager it keeps its old value, as in
// GetPlayedTime.
long CQuillo::GetFileTotalTime(long channel, unsigned long& seconds) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->GetFileTotalTime(channel, seconds);
}

long CQuillo::GetPlayedTime(long channel, unsigned long& seconds) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->GetPlayedTime(channel, seconds);
}

// The position is not clamped here.
long CQuillo::SetFilePlayPos(long channel, float pos) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->SetFilePlayPos(channel, pos);
}

// pause is a long and reaches the manager unchanged, so values other than 0 and 1 are not folded
// together.
long CQuillo::PauseFilePlay(long channel, long pause) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->PauseFilePlay(channel, pause);
}

long CQuillo::SlowDownFilePlay(long channel) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->SlowDownFilePlay(channel);
}

long CQuillo::AccelarateFilePlay(long channel) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->AccelarateFilePlay(channel);
}

// text is a non-const reference, so the manager can change it, whether locking or unlocking.
long CQuillo::LockVideoChannel(long channel, bool lock, std::string& text) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->LockVideoChannel(channel, lock, text);
}

long CQuillo::StartTalkBack(const char* cameraId, TalkbackAudioCallback fn, void* user) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->StartTalkBack(cameraId, fn, user);
}

long CQuillo::StopTalkBack(long channel) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->StopTalkBack(channel);
}

// The buffer and its length are forwarded as given; no copy is made at this level.
long CQuillo::SendTalkBackData(long channel, unsigned char* pcm, int len) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->SendTalkBackData(channel, pcm, len);
}

// Like the three rate getters below, this leaves its output argument untouched when there is no
// manager, so a stale figure is possible unless the result is checked.
long CQuillo::GetVideoResolution(long channel, Kv_VIDEO_RESOLUSTION& resolution) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->GetVideoResolution(channel, resolution);
}

long CQuillo::GetPlayFPS(long channel, float& fps) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->GetPlayFPS(channel, fps);
}

long CQuillo::GetDecodeFPS(long channel, float& fps) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->GetDecodeFPS(channel, fps);
}

long CQuillo::GetVideoKBPS(long channel, float& kbps) {
    if (manager == nullptr) return kQuilloErrFailed;
    return manager->GetVideoKBPS(channel, kbps);
}
