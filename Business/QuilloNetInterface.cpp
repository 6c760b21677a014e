/*
 * Implements the net interface on top of one CQuillo object, and the factory that builds the pair.
 * The factory first has the library create the raw object, then wraps it and returns the wrapper
 * as the owner. From then on a call goes straight through quillo_ with the same arguments, and its
 * result comes back untranslated. The wrapper adds no locking, null tests or range checks of its
 * own, so the rules on order, threads and arguments are those of CQuillo. Destroying the wrapper
 * gives the raw object back to the library.
 */
#include "Business/QuilloNetInterface.h"

#include <new>
#include <utility>

// The object came from CQuillo::CreateInterface, so it goes back through the matching
// DestroyInterface and not through delete. After this, nothing may use the raw pointer again, so a
// wrapper must be the only owner of its CQuillo.
QuilloNetInterface::~QuilloNetInterface() { CQuillo::DestroyInterface(quillo_); }

// A static call on CQuillo that needs no interface object, so it can run before any wrapper
// exists. The library's code is passed on as it is.
long QuilloNetInterfaceFactory::Init(char* root) { return CQuillo::Init(root); }

long QuilloNetInterfaceFactory::UnInit() { return CQuillo::UnInit(); }

// Works in two steps, and ownership changes hands between them: the library makes the raw object,
// then the wrapper takes it over. The caller gets either a complete wrapper or null, never a
// wrapper without a CQuillo behind it.
std::unique_ptr<INetInterface> QuilloNetInterfaceFactory::CreateInterface(int transport,
                                                                          int mediaPort,
                                                                          const char* localIp,
                                                                          int sipPort, long* err) {
    CQuillo* quillo = CQuillo::CreateInterface(transport, mediaPort, localIp, sipPort, err);
    // No object was made, so there is nothing to release. Whatever the library stored through err
    // is left as it is for the caller to read.
    if (!quillo) return nullptr;
    // The nothrow form gives null when memory runs out, so the failure can be handled below; a
    // throwing new would leave this function with the raw object still alive and owned by nobody.
    std::unique_ptr<INetInterface> net(new (std::nothrow) QuilloNetInterface(quillo));
    if (!net) {
        // Without a wrapper no destructor will release the raw object, so it is done by hand. For
        // example, when creation succeeds but the wrapper's allocation fails, quillo is destroyed
        // here, err becomes -3 and the caller receives null.
        CQuillo::DestroyInterface(quillo);
        // The library call itself succeeded, so the code for this later failure has to be set
        // here. The caller may pass a null err, hence the test.
        if (err) *err = -3;
    }
    return net;
}

// Only the pointer is handed on; the wrapper keeps no copy and does not delete the notifier, so
// its lifetime remains the caller's business.
long QuilloNetInterface::SetIFNotifier(IKvNetIFNotifier* n) { return quillo_->SetIFNotifier(n); }

long QuilloNetInterface::Login(const char* serverIp, int port, const char* userName,
                               const char* password, int reserved) {
    return quillo_->Login(serverIp, port, userName, password, reserved);
}

long QuilloNetInterface::Logout() { return quillo_->Logout(); }

long QuilloNetInterface::StartReconnect(bool enable) { return quillo_->StartReconnect(enable); }

long QuilloNetInterface::Subscribe(int type, bool on) { return quillo_->Subscribe(type, on); }

// The id is this call's own string, so the caller's text may change or go away once the call has
// been made.
int QuilloNetInterface::SubscribeGPSInfo(std::string cameraId, int on) {
    return quillo_->SubscribeGPSInfo(cameraId, on);
}

long QuilloNetInterface::SetKeepAlive(int interval, int count) {
    return quillo_->SetKeepAlive(interval, count);
}

long QuilloNetInterface::QueryCamera() { return quillo_->QueryCamera(); }

long QuilloNetInterface::QueryDepartment() { return quillo_->QueryDepartment(); }

long QuilloNetInterface::QueryDeviceOnLineStatus() { return quillo_->QueryDeviceOnLineStatus(); }

long QuilloNetInterface::QueryUserIDInfo() { return quillo_->QueryUserIDInfo(); }

long QuilloNetInterface::QueryMonitorWall() { return quillo_->QueryMonitorWall(); }

long QuilloNetInterface::QueryAsset() { return quillo_->QueryAsset(); }

long QuilloNetInterface::QueryCustomGroupDir() { return quillo_->QueryCustomGroupDir(); }

long QuilloNetInterface::QuerySceneDir() { return quillo_->QuerySceneDir(); }

long QuilloNetInterface::QueryDecOutChann() { return quillo_->QueryDecOutChann(); }

long QuilloNetInterface::QueryDecStrategy() { return quillo_->QueryDecStrategy(); }

// The caller's record itself is passed down, not a copy, so what the library writes into it is
// seen directly by the caller. GetAlarmSvrAddrInfo works the same way.
long QuilloNetInterface::QueryWebSvrAddrInfo(KvDOMAIN::WebServiceImplInfo& info) {
    return quillo_->QueryWebSvrAddrInfo(info);
}

long QuilloNetInterface::QueryPrivilege(int type) { return quillo_->QueryPrivilege(type); }

// The caller's vector goes down by reference, so the library could alter it; a caller that needs
// its list unchanged should pass a copy. The other uploads here share this.
long QuilloNetInterface::UploadCustomGroup(int operation,
                                           std::vector<KvDOMAIN::CustomGroup>& groups) {
    return quillo_->UploadCustomGroup(operation, groups);
}

long QuilloNetInterface::UploadCustomGroupCamera(int operation,
                                                 std::vector<KvDOMAIN::Group_Camera>& members) {
    return quillo_->UploadCustomGroupCamera(operation, members);
}

long QuilloNetInterface::UploadScene(int operation, std::vector<KvDOMAIN::Scene>& scenes) {
    return quillo_->UploadScene(operation, scenes);
}

long QuilloNetInterface::UploadSceneCamera(int operation,
                                           std::vector<KvDOMAIN::Scene_Camera>& members) {
    return quillo_->UploadSceneCamera(operation, members);
}

// The flag is passed through by reference and is not set here, so a caller should initialise it
// before the call rather than rely on this layer for a value.
long QuilloNetInterface::RequestChangePW(const char* password, bool& changed) {
    return quillo_->RequestChangePW(password, changed);
}

// The condition is forwarded as a bare pointer with no null test on the way, and it is neither
// copied nor freed by this layer.
long QuilloNetInterface::RecordFileQuery(HLV_DATA_TYPE::RECORD_FILECOND* condition) {
    return quillo_->RecordFileQuery(condition);
}

long QuilloNetInterface::RecordMarkQuery(HLV_DATA_TYPE::RECORD_MARKCOND* condition) {
    return quillo_->RecordMarkQuery(condition);
}

long QuilloNetInterface::UploadRecordMark(std::vector<KvDOMAIN::RecordMark>& marks) {
    return quillo_->UploadRecordMark(marks);
}

long QuilloNetInterface::DeleteRecordMark(std::vector<std::string>& markIds) {
    return quillo_->DeleteRecordMark(markIds);
}

long QuilloNetInterface::PTZControl(const char* cameraId, int command, int speed) {
    return quillo_->PTZControl(cameraId, command, speed);
}

long QuilloNetInterface::PTZPreset(const char* cameraId, int command, int preset) {
    return quillo_->PTZPreset(cameraId, command, preset);
}

long QuilloNetInterface::PTZTrack(const char* cameraId, int command, int track) {
    return quillo_->PTZTrack(cameraId, command, track);
}

long QuilloNetInterface::PTZCruise(const char* cameraId, int command, int cruise, int value) {
    return quillo_->PTZCruise(cameraId, command, cruise, value);
}

long QuilloNetInterface::PTZScan(const char* cameraId, int command, int scan, int value) {
    return quillo_->PTZScan(cameraId, command, scan, value);
}

long QuilloNetInterface::GetAlarmSvrAddrInfo(KvDOMAIN::ServiceImplInfo& info) {
    return quillo_->GetAlarmSvrAddrInfo(info);
}

long QuilloNetInterface::LoginAlarmSvr(const char* serverIp, int port, const char* userName,
                                       const char* password, int reserved) {
    return quillo_->LoginAlarmSvr(serverIp, port, userName, password, reserved);
}

long QuilloNetInterface::LogoutAlarmSvr() { return quillo_->LogoutAlarmSvr(); }

long QuilloNetInterface::SetAlarmReconnect(bool enable) {
    return quillo_->SetAlarmReconnect(enable);
}

long QuilloNetInterface::RequestEmergency(const char* cameraId, long value, bool on) {
    return quillo_->RequestEmergency(cameraId, value, on);
}

// Keeps the list-first order of the call below it, the reverse of the group and scene uploads.
long QuilloNetInterface::UploadDecStrategy(std::vector<KvDOMAIN::DecStrategy>& strategies,
                                           int operation) {
    return quillo_->UploadDecStrategy(strategies, operation);
}

long QuilloNetInterface::AddDecStrategy(KvDOMAIN::DecStrategy& strategy) {
    return quillo_->AddDecStrategy(strategy);
}

long QuilloNetInterface::AddSpecDecOutTour(KvDOMAIN::SpecDecOutTour& tour) {
    return quillo_->AddSpecDecOutTour(tour);
}

long QuilloNetInterface::AddSpecDecDisTourList(KvDOMAIN::SpecDecDisTourList& list) {
    return quillo_->AddSpecDecDisTourList(list);
}

long QuilloNetInterface::DelDecStrategy(std::string strategyId) {
    return quillo_->DelDecStrategy(strategyId);
}

long QuilloNetInterface::DelDecOutTour(KvDOMAIN::SpecDecOutTourID& tourId) {
    return quillo_->DelDecOutTour(tourId);
}

long QuilloNetInterface::DelDecDisTourList(KvDOMAIN::SpecDecDisTourIDList& idList) {
    return quillo_->DelDecDisTourList(idList);
}

long QuilloNetInterface::UpdateDecOutStrategyPos(std::string strategyId, std::string outputId,
                                                 HLV_DATA_TYPE::HLV_RECT rect) {
    return quillo_->UpdateDecOutStrategyPos(strategyId, outputId, rect);
}

long QuilloNetInterface::DeleteDecStrategy(std::vector<std::string> strategyIds) {
    // The vector is already this method's own copy and is not used again, so its storage can be
    // given up. Moving spares a second copy of the strings when the callee takes them by value;
    // the caller's list is untouched either way.
    return quillo_->DeleteDecStrategy(std::move(strategyIds));
}

long QuilloNetInterface::StartDecStrategy(const char* strategyId) {
    return quillo_->StartDecStrategy(strategyId);
}

long QuilloNetInterface::StopDecStrategy(const char* strategyId) {
    return quillo_->StopDecStrategy(strategyId);
}

long QuilloNetInterface::ReplaceDecDisTourList(const KvDOMAIN::SpecDecDisTourList& list, bool flag,
                                               std::string text) {
    return quillo_->ReplaceDecDisTourList(list, flag, text);
}

long QuilloNetInterface::SetSpecDecDisStrategyAutoDec(
    const KvDOMAIN::SpecDecDisStrategyID& strategyId, bool on) {
    return quillo_->SetSpecDecDisStrategyAutoDec(strategyId, on);
}

long QuilloNetInterface::SetReconnectInfo(bool enable, unsigned int interval) {
    return quillo_->SetReconnectInfo(enable, interval);
}

// The callback and user pointer reach the library directly, with no adapter in between. Frames
// therefore do not pass through this class, and user must stay valid for as long as the callback
// can be called.
long QuilloNetInterface::StartRealPlay(const char* cameraId, long hwnd, RawDataCallback fn,
                                       void* user) {
    return quillo_->StartRealPlay(cameraId, hwnd, fn, user);
}

long QuilloNetInterface::StopRealPlay(long channel) { return quillo_->StopRealPlay(channel); }

long QuilloNetInterface::SetYUVCallback(long channel, DecodedFrameCallback fn, void* user) {
    return quillo_->SetYUVCallback(channel, fn, user);
}

long QuilloNetInterface::CapturePic(long channel, const char* path, int format) {
    return quillo_->CapturePic(channel, path, format);
}

long QuilloNetInterface::StartRecord(long channel, const char* path, int format) {
    return quillo_->StartRecord(channel, path, format);
}

long QuilloNetInterface::StopRecord(long channel) { return quillo_->StopRecord(channel); }

long QuilloNetInterface::AudioOpen(long channel) { return quillo_->AudioOpen(channel); }

long QuilloNetInterface::AudioClose(long channel) { return quillo_->AudioClose(channel); }

// Forwards five arguments, which selects the library's overload without a record list; the version
// below inserts the list before the callback.
long QuilloNetInterface::StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                                       RawDataCallback fn, void* user) {
    return quillo_->StartPlayback(record, position, hwnd, fn, user);
}

// The list is passed by reference and not kept here, so its lifetime is up to the caller.
long QuilloNetInterface::StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                                       std::list<HLV_DATA_TYPE::RECORD_INFO>& records,
                                       RawDataCallback fn, void* user) {
    return quillo_->StartPlayback(record, position, hwnd, records, fn, user);
}

long QuilloNetInterface::StopPlayback(long channel) { return quillo_->StopPlayback(channel); }

long QuilloNetInterface::ControlPlayback(long channel, HLV_DATA_TYPE::MediaControl& ctl) {
    return quillo_->ControlPlayback(channel, ctl);
}

// The position stays 64-bit all the way down; narrowing it to int on this path would lose values
// above 2147483647.
long QuilloNetInterface::StartRecordDownload(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position,
                                             RawDataCallback fn, void* user) {
    return quillo_->StartRecordDownload(record, position, fn, user);
}

long QuilloNetInterface::StopRecordDownload(long channel) {
    return quillo_->StopRecordDownload(channel);
}

long QuilloNetInterface::RecordDownloadCtrl(long channel, HLV_DATA_TYPE::MediaControl& ctl) {
    return quillo_->RecordDownloadCtrl(channel, ctl);
}

// The text is an in-out reference, handed down without being cleared first, so old contents can
// remain if the library writes nothing.
long QuilloNetInterface::LockVideoChannel(long channel, bool lock, std::string& text) {
    return quillo_->LockVideoChannel(channel, lock, text);
}

long QuilloNetInterface::StartTalkBack(const char* cameraId, TalkbackAudioCallback fn, void* user) {
    return quillo_->StartTalkBack(cameraId, fn, user);
}

long QuilloNetInterface::StopTalkBack(long channel) { return quillo_->StopTalkBack(channel); }

// The buffer pointer and length go on as a pair without a check that they agree, so len must not
// exceed what pcm really holds.
long QuilloNetInterface::SendTalkBackData(long channel, unsigned char* pcm, int len) {
    return quillo_->SendTalkBackData(channel, pcm, len);
}

long QuilloNetInterface::GetVideoResolution(long channel, Kv_VIDEO_RESOLUSTION& resolution) {
    return quillo_->GetVideoResolution(channel, resolution);
}

long QuilloNetInterface::GetPlayFPS(long channel, float& fps) {
    return quillo_->GetPlayFPS(channel, fps);
}

long QuilloNetInterface::GetDecodeFPS(long channel, float& fps) {
    return quillo_->GetDecodeFPS(channel, fps);
}

// The returned number tells how the call went and the rate comes through the reference, as with
// the two frame rate calls above. Nothing here sets kbps beforehand, so check the result before
// using it.
long QuilloNetInterface::GetVideoKBPS(long channel, float& kbps) {
    return quillo_->GetVideoKBPS(channel, kbps);
}
