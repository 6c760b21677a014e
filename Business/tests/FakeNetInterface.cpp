/*
 * Turns calls on the net interface into a readable log for tests. Overrides pass their operation
 * name and arguments to Rec, which writes the arguments as text through the Text overloads,
 * appends the call and returns the scripted result, all under one lock. Nothing is sent anywhere,
 * and out-parameters keep the values the caller put in. Three operations also keep something for
 * the test: the notifier, the talkback callback with its user, and the talkback bytes. They call
 * Rec first and take the lock afterwards, because Rec locks the same non-recursive mutex.
 */
#include "Business/tests/FakeNetInterface.h"

#include <sstream>

namespace {

// A null pointer becomes null without quotes, so it differs from the text "null", which is written
// with them. Building a std::string from a null pointer is undefined, hence the check.
std::string Text(const char* text) { return text ? std::string("\"") + text + "\"" : "null"; }
std::string Text(const std::string& text) { return "\"" + text + "\""; }
// Without this overload a bool would go to the catch-all template below and be recorded as an
// address.
std::string Text(bool value) { return value ? "true" : "false"; }
std::string Text(int value) { return std::to_string(value); }
std::string Text(long value) { return std::to_string(value); }
std::string Text(unsigned int value) { return std::to_string(value); }
// Chosen over the vector template because a plain function wins over a template on an equal match.
// Each item is followed by a comma, the last too: a and b give ["a","b",] and an empty list gives
// [].
std::string Text(const std::vector<std::string>& list) {
    std::string text = "[";
    for (const auto& item : list) text += Text(item) + ",";
    return text + "]";
}
// Records have no general text form, so only the count and the address of the vector object are
// kept, as vector:2@ followed by the address. A test can tell which vector was passed, but not
// what its elements held.
template <typename T>
std::string Text(const std::vector<T>& list) {
    std::ostringstream text;
    text << "vector:" << list.size() << "@" << static_cast<const void*>(&list);
    return text.str();
}
// Catch-all for types with no closer overload, such as records and std::list. A float lands here
// too, since an exact template match beats converting it to int or long, so the float
// out-parameters are logged by address.
template <typename T>
std::string Text(const T& value) {
    std::ostringstream text;
    text << "@" << static_cast<const void*>(&value);
    return text.str();
}
// More specialised than the catch-all, so for a pointer the address it holds is written, not the
// address of the parameter. A const char* still goes to the plain overload above, but an unsigned
// char* comes here, so audio bytes do not show in the log.
template <typename T>
std::string Text(T* pointer) {
    std::ostringstream text;
    // reinterpret_cast because T can be a function type, and static_cast does not convert a
    // function pointer to const void*.
    text << "@" << reinterpret_cast<const void*>(pointer);
    return text.str();
}

}  // namespace

void FakeNetInterface::SetResult(const std::string& operation, long result) {
    std::lock_guard<std::mutex> guard(lock_);
    results_[operation] = result;
}

std::vector<FakeNetInterface::Call> FakeNetInterface::Calls() const {
    std::lock_guard<std::mutex> guard(lock_);
    return calls_;
}

IKvNetIFNotifier* FakeNetInterface::Notifier() const {
    std::lock_guard<std::mutex> guard(lock_);
    return notifier_;
}

TalkbackAudioCallback FakeNetInterface::TalkbackCallback() const {
    std::lock_guard<std::mutex> guard(lock_);
    return talkbackCallback_;
}

void* FakeNetInterface::TalkbackUser() const {
    std::lock_guard<std::mutex> guard(lock_);
    return talkbackUser_;
}

std::vector<std::string> FakeNetInterface::TalkbackSent() const {
    std::lock_guard<std::mutex> guard(lock_);
    return talkbackSent_;
}

// Callers must not hold lock_, since it is taken here and one thread cannot lock a std::mutex
// twice. The template can be defined in this file because its callers are all here.
template <typename... Args>
long FakeNetInterface::Rec(const char* name, const Args&... args) {
    std::lock_guard<std::mutex> guard(lock_);
    // A braced list is evaluated left to right, so Args follows the order of the parameters. A
    // call without arguments gets an empty list.
    calls_.push_back({name, {Text(args)...}});
    auto found = results_.find(name);
    return found == results_.end() ? 0 : found->second;
}

// The call is logged in either case. A null notifier returns -1 whatever result was scripted and
// leaves the earlier notifier in place; a real one is stored even when the scripted result is an
// error.
long FakeNetInterface::SetIFNotifier(IKvNetIFNotifier* n) {
    long result = Rec("SetIFNotifier", n);
    if (!n) return -1;
    std::lock_guard<std::mutex> guard(lock_);
    notifier_ = n;
    return result;
}

// Login("h", 1, "u", "p", 0) gives five Args, where the first is "h" with its quotes and the
// second is 1 without them. A comparison on a text argument has to include the quotes.
long FakeNetInterface::Login(const char* serverIp, int port, const char* userName,
                             const char* password, int reserved) {
    return static_cast<long>(Rec("Login", serverIp, port, userName, password, reserved));
}

long FakeNetInterface::Logout() { return static_cast<long>(Rec("Logout")); }

long FakeNetInterface::StartReconnect(bool enable) {
    return static_cast<long>(Rec("StartReconnect", enable));
}

long FakeNetInterface::Subscribe(int type, bool on) {
    return static_cast<long>(Rec("Subscribe", type, on));
}

// The one operation here that returns int, so a scripted long is narrowed and should lie in the
// int range.
int FakeNetInterface::SubscribeGPSInfo(std::string cameraId, int on) {
    return static_cast<int>(Rec("SubscribeGPSInfo", cameraId, on));
}

long FakeNetInterface::SetKeepAlive(int interval, int count) {
    return static_cast<long>(Rec("SetKeepAlive", interval, count));
}

long FakeNetInterface::QueryCamera() { return static_cast<long>(Rec("QueryCamera")); }

long FakeNetInterface::QueryDepartment() { return static_cast<long>(Rec("QueryDepartment")); }

long FakeNetInterface::QueryDeviceOnLineStatus() {
    return static_cast<long>(Rec("QueryDeviceOnLineStatus"));
}

long FakeNetInterface::QueryUserIDInfo() { return static_cast<long>(Rec("QueryUserIDInfo")); }

long FakeNetInterface::QueryMonitorWall() { return static_cast<long>(Rec("QueryMonitorWall")); }

long FakeNetInterface::QueryAsset() { return static_cast<long>(Rec("QueryAsset")); }

long FakeNetInterface::QueryCustomGroupDir() {
    return static_cast<long>(Rec("QueryCustomGroupDir"));
}

long FakeNetInterface::QuerySceneDir() { return static_cast<long>(Rec("QuerySceneDir")); }

long FakeNetInterface::QueryDecOutChann() { return static_cast<long>(Rec("QueryDecOutChann")); }

long FakeNetInterface::QueryDecStrategy() { return static_cast<long>(Rec("QueryDecStrategy")); }

long FakeNetInterface::QueryWebSvrAddrInfo(KvDOMAIN::WebServiceImplInfo& info) {
    return static_cast<long>(Rec("QueryWebSvrAddrInfo", info));
}

// One scripted result serves every type. A test that wants separate request handles sets the
// result anew before each query, as NotifierTest does with 21 for type 3 and 22 for type 5.
long FakeNetInterface::QueryPrivilege(int type) {
    return static_cast<long>(Rec("QueryPrivilege", type));
}

long FakeNetInterface::UploadCustomGroup(int operation,
                                         std::vector<KvDOMAIN::CustomGroup>& groups) {
    return static_cast<long>(Rec("UploadCustomGroup", operation, groups));
}

long FakeNetInterface::UploadCustomGroupCamera(int operation,
                                               std::vector<KvDOMAIN::Group_Camera>& members) {
    return static_cast<long>(Rec("UploadCustomGroupCamera", operation, members));
}

long FakeNetInterface::UploadScene(int operation, std::vector<KvDOMAIN::Scene>& scenes) {
    return static_cast<long>(Rec("UploadScene", operation, scenes));
}

long FakeNetInterface::UploadSceneCamera(int operation,
                                         std::vector<KvDOMAIN::Scene_Camera>& members) {
    return static_cast<long>(Rec("UploadSceneCamera", operation, members));
}

long FakeNetInterface::RequestChangePW(const char* password, bool& changed) {
    return static_cast<long>(Rec("RequestChangePW", password, changed));
}

long FakeNetInterface::RecordFileQuery(HLV_DATA_TYPE::RECORD_FILECOND* condition) {
    return static_cast<long>(Rec("RecordFileQuery", condition));
}

long FakeNetInterface::RecordMarkQuery(HLV_DATA_TYPE::RECORD_MARKCOND* condition) {
    return static_cast<long>(Rec("RecordMarkQuery", condition));
}

long FakeNetInterface::UploadRecordMark(std::vector<KvDOMAIN::RecordMark>& marks) {
    return static_cast<long>(Rec("UploadRecordMark", marks));
}

// A list of strings is logged by content, unlike the record lists above, so ids can be compared
// directly.
long FakeNetInterface::DeleteRecordMark(std::vector<std::string>& markIds) {
    return static_cast<long>(Rec("DeleteRecordMark", markIds));
}

long FakeNetInterface::PTZControl(const char* cameraId, int command, int speed) {
    return static_cast<long>(Rec("PTZControl", cameraId, command, speed));
}

long FakeNetInterface::PTZPreset(const char* cameraId, int command, int preset) {
    return static_cast<long>(Rec("PTZPreset", cameraId, command, preset));
}

long FakeNetInterface::PTZTrack(const char* cameraId, int command, int track) {
    return static_cast<long>(Rec("PTZTrack", cameraId, command, track));
}

long FakeNetInterface::PTZCruise(const char* cameraId, int command, int cruise, int value) {
    return static_cast<long>(Rec("PTZCruise", cameraId, command, cruise, value));
}

long FakeNetInterface::PTZScan(const char* cameraId, int command, int scan, int value) {
    return static_cast<long>(Rec("PTZScan", cameraId, command, scan, value));
}

long FakeNetInterface::GetAlarmSvrAddrInfo(KvDOMAIN::ServiceImplInfo& info) {
    return static_cast<long>(Rec("GetAlarmSvrAddrInfo", info));
}

long FakeNetInterface::LoginAlarmSvr(const char* serverIp, int port, const char* userName,
                                     const char* password, int reserved) {
    return static_cast<long>(Rec("LoginAlarmSvr", serverIp, port, userName, password, reserved));
}

long FakeNetInterface::LogoutAlarmSvr() { return static_cast<long>(Rec("LogoutAlarmSvr")); }

long FakeNetInterface::SetAlarmReconnect(bool enable) {
    return static_cast<long>(Rec("SetAlarmReconnect", enable));
}

long FakeNetInterface::RequestEmergency(const char* cameraId, long value, bool on) {
    return static_cast<long>(Rec("RequestEmergency", cameraId, value, on));
}

// The list comes before the operation here, the reverse of UploadCustomGroup and UploadScene, so
// the operation is found in Args[1].
long FakeNetInterface::UploadDecStrategy(std::vector<KvDOMAIN::DecStrategy>& strategies,
                                         int operation) {
    return static_cast<long>(Rec("UploadDecStrategy", strategies, operation));
}

long FakeNetInterface::AddDecStrategy(KvDOMAIN::DecStrategy& strategy) {
    return static_cast<long>(Rec("AddDecStrategy", strategy));
}

long FakeNetInterface::AddSpecDecOutTour(KvDOMAIN::SpecDecOutTour& tour) {
    return static_cast<long>(Rec("AddSpecDecOutTour", tour));
}

long FakeNetInterface::AddSpecDecDisTourList(KvDOMAIN::SpecDecDisTourList& list) {
    return static_cast<long>(Rec("AddSpecDecDisTourList", list));
}

long FakeNetInterface::DelDecStrategy(std::string strategyId) {
    return static_cast<long>(Rec("DelDecStrategy", strategyId));
}

long FakeNetInterface::DelDecOutTour(KvDOMAIN::SpecDecOutTourID& tourId) {
    return static_cast<long>(Rec("DelDecOutTour", tourId));
}

long FakeNetInterface::DelDecDisTourList(KvDOMAIN::SpecDecDisTourIDList& idList) {
    return static_cast<long>(Rec("DelDecDisTourList", idList));
}

// rect is a by-value parameter, so its logged address is that of a copy which ends with the call
// and identifies nothing afterwards. The two ids are the useful entries.
long FakeNetInterface::UpdateDecOutStrategyPos(std::string strategyId, std::string outputId,
                                               HLV_DATA_TYPE::HLV_RECT rect) {
    return static_cast<long>(Rec("UpdateDecOutStrategyPos", strategyId, outputId, rect));
}

long FakeNetInterface::DeleteDecStrategy(std::vector<std::string> strategyIds) {
    return static_cast<long>(Rec("DeleteDecStrategy", strategyIds));
}

long FakeNetInterface::StartDecStrategy(const char* strategyId) {
    return static_cast<long>(Rec("StartDecStrategy", strategyId));
}

long FakeNetInterface::StopDecStrategy(const char* strategyId) {
    return static_cast<long>(Rec("StopDecStrategy", strategyId));
}

long FakeNetInterface::ReplaceDecDisTourList(const KvDOMAIN::SpecDecDisTourList& list, bool flag,
                                             std::string text) {
    return static_cast<long>(Rec("ReplaceDecDisTourList", list, flag, text));
}

long FakeNetInterface::SetSpecDecDisStrategyAutoDec(
    const KvDOMAIN::SpecDecDisStrategyID& strategyId, bool on) {
    return static_cast<long>(Rec("SetSpecDecDisStrategyAutoDec", strategyId, on));
}

long FakeNetInterface::SetReconnectInfo(bool enable, unsigned int interval) {
    return static_cast<long>(Rec("SetReconnectInfo", enable, interval));
}

// fn and user are logged but not kept, so a test cannot fire this callback through the fake as it
// can with StartTalkBack.
long FakeNetInterface::StartRealPlay(const char* cameraId, long hwnd, RawDataCallback fn,
                                     void* user) {
    return static_cast<long>(Rec("StartRealPlay", cameraId, hwnd, fn, user));
}

long FakeNetInterface::StopRealPlay(long channel) {
    return static_cast<long>(Rec("StopRealPlay", channel));
}

long FakeNetInterface::SetYUVCallback(long channel, DecodedFrameCallback fn, void* user) {
    return static_cast<long>(Rec("SetYUVCallback", channel, fn, user));
}

long FakeNetInterface::CapturePic(long channel, const char* path, int format) {
    return static_cast<long>(Rec("CapturePic", channel, path, format));
}

long FakeNetInterface::StartRecord(long channel, const char* path, int format) {
    return static_cast<long>(Rec("StartRecord", channel, path, format));
}

long FakeNetInterface::StopRecord(long channel) {
    return static_cast<long>(Rec("StopRecord", channel));
}

long FakeNetInterface::AudioOpen(long channel) {
    return static_cast<long>(Rec("AudioOpen", channel));
}

long FakeNetInterface::AudioClose(long channel) {
    return static_cast<long>(Rec("AudioClose", channel));
}

long FakeNetInterface::StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                                     RawDataCallback fn, void* user) {
    return static_cast<long>(Rec("StartPlayback", record, position, hwnd, fn, user));
}

long FakeNetInterface::StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                                     std::list<HLV_DATA_TYPE::RECORD_INFO>& records,
                                     RawDataCallback fn, void* user) {
    return static_cast<long>(Rec("StartPlayback", record, position, hwnd, records, fn, user));
}

long FakeNetInterface::StopPlayback(long channel) {
    return static_cast<long>(Rec("StopPlayback", channel));
}

long FakeNetInterface::ControlPlayback(long channel, HLV_DATA_TYPE::MediaControl& ctl) {
    return static_cast<long>(Rec("ControlPlayback", channel, ctl));
}

long FakeNetInterface::StartRecordDownload(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position,
                                           RawDataCallback fn, void* user) {
    return static_cast<long>(Rec("StartRecordDownload", record, position, fn, user));
}

long FakeNetInterface::StopRecordDownload(long channel) {
    return static_cast<long>(Rec("StopRecordDownload", channel));
}

long FakeNetInterface::RecordDownloadCtrl(long channel, HLV_DATA_TYPE::MediaControl& ctl) {
    return static_cast<long>(Rec("RecordDownloadCtrl", channel, ctl));
}

long FakeNetInterface::LockVideoChannel(long channel, bool lock, std::string& text) {
    return static_cast<long>(Rec("LockVideoChannel", channel, lock, text));
}

// Callback and user are stored together under one lock and replace those of the previous call,
// whatever the scripted result. StopTalkBack does not clear them, so they can still be read after
// the stop.
long FakeNetInterface::StartTalkBack(const char* cameraId, TalkbackAudioCallback fn, void* user) {
    const long result = Rec("StartTalkBack", cameraId, fn, user);
    std::lock_guard<std::mutex> guard(lock_);
    talkbackCallback_ = fn;
    talkbackUser_ = user;
    return result;
}

long FakeNetInterface::StopTalkBack(long channel) {
    return static_cast<long>(Rec("StopTalkBack", channel));
}

long FakeNetInterface::SendTalkBackData(long channel, unsigned char* pcm, int len) {
    const long result = Rec("SendTalkBackData", channel, pcm, len);
    std::lock_guard<std::mutex> guard(lock_);
    // A null buffer or a length of 0 or less keeps no bytes, though the call is logged; a negative
    // length would turn into a huge size. The bytes are copied by length, so zeros within the
    // audio survive: 4 bytes with a 0 in the middle give a string of size 4.
    if (pcm != nullptr && len > 0) talkbackSent_.emplace_back(reinterpret_cast<char*>(pcm), len);
    return result;
}

long FakeNetInterface::GetVideoResolution(long channel, Kv_VIDEO_RESOLUSTION& resolution) {
    return static_cast<long>(Rec("GetVideoResolution", channel, resolution));
}

long FakeNetInterface::GetPlayFPS(long channel, float& fps) {
    return static_cast<long>(Rec("GetPlayFPS", channel, fps));
}

long FakeNetInterface::GetDecodeFPS(long channel, float& fps) {
    return static_cast<long>(Rec("GetDecodeFPS", channel, fps));
}

long FakeNetInterface::GetVideoKBPS(long channel, float& kbps) {
    return static_cast<long>(Rec("GetVideoKBPS", channel, kbps));
}
