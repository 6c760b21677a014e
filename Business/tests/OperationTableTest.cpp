// Every slot of the interface in its table order, called through IBusiness* on a business
// manager over the recording net interface: rows that reach the net interface pass their
// arguments and result through and answer -1 (or false) before CreateServer.
#include <gtest/gtest.h>

#include <cstdio>
#include <list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Business/BusinessManager.h"
#include "Business/ITalkbackControl.h"
#include "Business/tests/FakeNetFactory.h"
#include "Platform/Audio/FakePcmBackend.h"

namespace operation_table_test {

using Args = std::vector<std::string>;

// Hands out one shared object per type T, so a row's call and its expectedArgs name the same
// address: GetPlayFPS passes Var<float>() and the expectation P(&Var<float>()) finds that very
// float. T must be default constructible. Two uses of the same type in one row are the same
// object, as in GetMyUserName, which gets one std::string for both of its arguments.
template <typename T>
T& Var() {
    // Built on first use and kept until the process ends, so it outlives each fixture and is not
    // reset between rows or tests. Whatever a call writes here is what the next row of that type
    // passes in: Var<int>() goes to GetSystemAutoUpdate and then, with whatever it holds by then,
    // to SaveSystemAutoUpdate. The braces make plain numbers start at zero.
    static T value{};
    return value;
}

// Gives a writable char array for parameters that take char*, which a string literal cannot serve.
// The index must be 0 to 7, as nothing checks it. By habit it is the argument's position in the
// call, so RecordStart(100L, Buffer(1)) has its buffer as the second argument.
char* Buffer(int i) {
    // Static storage keeps the returned pointer valid after the return. Separate arrays let one
    // call hold two buffers at once, as SaveUserNameAndPlatformId does with Buffer(0) and
    // Buffer(1).
    static char buffers[8][64];
    // The text is written afresh on each call, so anything an earlier row left in the array is
    // replaced. Buffer(1) always starts as "b1", and the expectation Q(Buffer(1)) therefore gives
    // the same text with quotes around it.
    std::snprintf(buffers[i], sizeof buffers[i], "b%d", i);
    return buffers[i];
}

// Makes a recognisable pointer that refers to no object: Ptr(2) is 0x1002. It may only be carried
// along and compared, never dereferenced, so use it just for opaque user data and handles.
// Different indexes give different addresses, which makes two swapped pointer arguments show up.
// The step through intptr_t widens the int to pointer size before the cast.
void* Ptr(int i) { return reinterpret_cast<void*>(static_cast<intptr_t>(0x1000 + i)); }

// Expected text of an integer argument, in plain decimal without quotes: N(100) is "100". Flags
// have no helper; the rows write "true" directly.
std::string N(long value) { return std::to_string(value); }
// Expected text of a string argument. The quotes keep text apart from numbers, so Q("11") does not
// match N(11). The pointer must not be null, because it is appended to a std::string. The one
// std::string object compared this way, in LockVideoChannel, goes in through c_str().
std::string Q(const char* text) { return std::string("\"") + text + "\""; }
// Expected text of an argument that is compared by identity and not by content: an "@" followed by
// the address. A row that uses it on a Var object asks that the very same object reach the net
// interface, so a copy made on the way would fail the row.
template <typename T>
std::string P(T* pointer) {
    std::ostringstream text;
    // The cast to const void* makes the stream print an address for every T. Without it a char*
    // would be printed as the text it points to.
    text << "@" << reinterpret_cast<const void*>(pointer);
    return text.str();
}
// A bare nullptr has no pointee type from which the template could deduce T, so this overload
// turns it into a typed null pointer and forwards it. Null callbacks are then written by the same
// code as other pointers, as in the SetProcYUVCallback row.
std::string P(std::nullptr_t) { return P(static_cast<const void*>(nullptr)); }

// "*" takes any text; a trailing "*" any rest.
bool Matches(const std::string& expected, const std::string& actual) {
    // Compares only the characters before the star. "vector:1@*" has 10 characters, so the first
    // 9, "vector:1@", must open the actual text and the address after them is free. A lone "*"
    // compares zero characters and accepts anything. An actual text shorter than the prefix does
    // not match. The check for empty comes first because back() needs at least one character.
    if (!expected.empty() && expected.back() == '*')
        return actual.compare(0, expected.size() - 1, expected, 0, expected.size() - 1) == 0;
    // Without a trailing star the whole text must be equal, so an empty expectation matches only
    // an empty argument. A star in any other place is an ordinary character.
    return expected == actual;
}

// The answer the recording net interface is told to give for the net rows. It differs from 0,
// which many calls answer on their own, and from -1, the refusal, so a 7 coming back can only have
// been passed through. It must stay zero or more, because Login keeps the user's identity only for
// such results.
constexpr long kNetResult = 7;

// One operation of the interface together with what the net interface should see of it. Rows are
// plain constant data: the lambdas capture nothing and so convert to function pointers. The name
// is not a unique key, because each overload has a row of its own, such as the two StartPlayback
// rows.
struct Row {
    // Used in failure messages, and also to pick out "CreateServer" and "DestroyServer", which the
    // in-order test treats apart. Renaming either of those rows would send it through the general
    // checks, which do not fit it.
    const char* name;
    // Makes the call with fixed arguments through the interface, so the argument types choose the
    // overload. Results of different types are cast to long to fit one signature, and a void
    // method answers 0 here.
    long (*call)(IBusiness& business);
    // Serves both as the key for SetResult and as the name the recorded call must carry. It often
    // differs from the row's own name: KeepAlive arrives as "SetKeepAlive" and RecordStart as
    // "StartRecord".
    const char* netName;  // null: the row does not reach the net interface
    // A function and not a stored list, so addresses and texts are worked out when the row is
    // checked, after its call. It lists what arrives, not what was passed: Login takes four
    // arguments and five arrive, the last being "0", while RecordFileQuery takes the number 10 and
    // a pointer and only the pointer arrives. Null exactly when netName is null, and the in-order
    // test skips such rows before it would call this.
    Args (*expectedArgs)();
    // What the business method should answer once the net interface answers kNetResult. Usually
    // that is 7 itself. UploadScene, UploadSceneCamera, UploadCustomGroup and
    // UploadCustomGroupCamera expect -1 although their net call is recorded, and
    // SetProcYUVCallback expects 0. It is read for net rows only; in the other rows the 0 is a
    // filler that no test compares.
    long result;
    // What the same call should answer while there is no net interface yet. It is -1 for the net
    // rows except SetProcYUVCallback, which expects 0 both before and after. Like result, it is
    // not read for rows without a netName.
    long resultBefore;
};

// The order matters, because one test runs the rows on a single manager with shared Var objects.
// Values tell their position: ints count from 10, longs from 100, some others from 1000, texts run
// "t0", "t1" or "s0", "s1". StartRealPlay("t0", 101L, Ptr(2), Ptr(3)) thus reveals a swap.
// "vector:0" plus an address asks for the caller's own empty vector, "vector:1@*" for a
// one-element vector at an unknown address, and "[\"t0\",]" for a list holding one id. A lone "*"
// stands for a rectangle passed as a temporary.
const Row kRows[] = {
    {"SetCommonMsgCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetCommonMsgCallback(nullptr, Ptr(1))); }, nullptr, nullptr, 0, 0},
    {"SetProcSrcReceiveResCallbackCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetProcSrcReceiveResCallbackCallback(nullptr, Ptr(1))); }, nullptr, nullptr, 0, 0},
    {"SetProcExceptionCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetProcExceptionCallback(nullptr, Ptr(1))); }, nullptr, nullptr, 0, 0},
    {"SetProcRealPlayStatusCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetProcRealPlayStatusCallback(nullptr, Ptr(1))); }, nullptr, nullptr, 0, 0},
    {"SetProcRealPlayGrabCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetProcRealPlayGrabCallback(nullptr, Ptr(1))); }, nullptr, nullptr, 0, 0},
    {"SetProcPlaybackStatusCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetProcPlaybackStatusCallback(nullptr, Ptr(1))); }, nullptr, nullptr, 0, 0},
    {"SetProcDownloadStatusCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetProcDownloadStatusCallback(nullptr, Ptr(1))); }, nullptr, nullptr, 0, 0},
    {"SetProcVideoCmpDownloadStatusCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetProcVideoCmpDownloadStatusCallback(nullptr, Ptr(1))); }, nullptr, nullptr, 0, 0},
    {"SetProcYUVCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetProcYUVCallback(100L, nullptr, Ptr(2))); }, "SetYUVCallback",
     [] { return Args{N(100), P(nullptr), P(Ptr(2))}; }, 0, 0},
    {"SetProcRecordDownloadDataCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetProcRecordDownloadDataCallback(nullptr, Ptr(1))); }, nullptr, nullptr, 0, 0},
    {"SetProcRecordInfoCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetProcRecordInfoCallback(10, nullptr, Ptr(2))); }, nullptr, nullptr, 0, 0},
    {"SetProcRecordMarkCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetProcRecordMarkCallback(10, nullptr, Ptr(2))); }, nullptr, nullptr, 0, 0},
    {"SetProcAlarmNotifyCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetProcAlarmNotifyCallback(nullptr, Ptr(1))); }, nullptr, nullptr, 0, 0},
    {"SetGPSInfoCallBack", [](IBusiness& b) -> long { return static_cast<long>(b.SetGPSInfoCallBack(nullptr, Ptr(1))); }, nullptr, nullptr, 0, 0},
    {"SetProcDecStrategySynNotifyCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetProcDecStrategySynNotifyCallback(nullptr, Ptr(1))); }, nullptr, nullptr, 0, 0},
    {"SetProcDecOnWallServerStatusCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetProcDecOnWallServerStatusCallback(nullptr, Ptr(1))); }, nullptr, nullptr, 0, 0},
    {"SetProcClientUserReLoginCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetProcClientUserReLoginCallback(nullptr, Ptr(1))); }, nullptr, nullptr, 0, 0},
    {"SetProcForceUserOfflineCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetProcForceUserOfflineCallback(nullptr, Ptr(1))); }, nullptr, nullptr, 0, 0},
    {"SetDataUpdateNotifyCallBack", [](IBusiness& b) -> long { return static_cast<long>(b.SetDataUpdateNotifyCallBack(nullptr, Ptr(1))); }, nullptr, nullptr, 0, 0},
    {"SetProcEmergencyCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetProcEmergencyCallback(nullptr, Ptr(1))); }, nullptr, nullptr, 0, 0},
    {"SetProcMonitorWallResUsageCallback", [](IBusiness& b) -> long { return static_cast<long>(b.SetProcMonitorWallResUsageCallback(nullptr, Ptr(1))); }, nullptr, nullptr, 0, 0},
    {"CreateServer", [](IBusiness& b) -> long { return static_cast<long>(b.CreateServer(10, 11, "t2", 13)); }, nullptr, nullptr, 0, 0},
    {"DestroyServer", [](IBusiness& b) -> long { return static_cast<long>(b.DestroyServer()); }, nullptr, nullptr, 0, 0},
    {"Login", [](IBusiness& b) -> long { return static_cast<long>(b.Login("t0", 11, "t2", "t3")); }, "Login",
     [] { return Args{Q("t0"), N(11), Q("t2"), Q("t3"), "0"}; }, kNetResult, -1},
    {"QueryUserIDInfo", [](IBusiness& b) -> long { return static_cast<long>(b.QueryUserIDInfo()); }, "QueryUserIDInfo",
     [] { return Args{}; }, kNetResult, -1},
    {"QueryMonitorWall", [](IBusiness& b) -> long { return static_cast<long>(b.QueryMonitorWall()); }, "QueryMonitorWall",
     [] { return Args{}; }, kNetResult, -1},
    {"GetPlatformId", [](IBusiness& b) -> long { return static_cast<long>(b.GetPlatformId(Buffer(0), 11)); }, nullptr, nullptr, 0, 0},
    {"GetUserId", [](IBusiness& b) -> long { return static_cast<long>(b.GetUserId(Buffer(0), 11)); }, nullptr, nullptr, 0, 0},
    {"Logout", [](IBusiness& b) -> long { return static_cast<long>(b.Logout()); }, "Logout",
     [] { return Args{}; }, kNetResult, -1},
    {"GetMyUserName", [](IBusiness& b) -> long { b.GetMyUserName(Var<std::string>(), Var<std::string>()); return 0; }, nullptr, nullptr, 0, 0},
    {"KeepAlive", [](IBusiness& b) -> long { return static_cast<long>(b.KeepAlive(10, 11)); }, "SetKeepAlive",
     [] { return Args{N(10), N(11)}; }, kNetResult, -1},
    {"StartReconnect", [](IBusiness& b) -> long { return static_cast<long>(b.StartReconnect(true)); }, "StartReconnect",
     [] { return Args{"true"}; }, kNetResult, -1},
    {"StartAlarmReconnect", [](IBusiness& b) -> long { return static_cast<long>(b.StartAlarmReconnect(true)); }, "SetAlarmReconnect",
     [] { return Args{"true"}; }, kNetResult, -1},
    {"GetAlarmCenterSvrAddrInfo", [](IBusiness& b) -> long { return static_cast<long>(b.GetAlarmCenterSvrAddrInfo(Var<KvDOMAIN::ServiceImplInfo>())); }, "GetAlarmSvrAddrInfo",
     [] { return Args{P(&Var<KvDOMAIN::ServiceImplInfo>())}; }, kNetResult, -1},
    {"QueryWebSvrAddrInfo", [](IBusiness& b) -> long { return static_cast<long>(b.QueryWebSvrAddrInfo(Var<KvDOMAIN::WebServiceImplInfo>())); }, "QueryWebSvrAddrInfo",
     [] { return Args{P(&Var<KvDOMAIN::WebServiceImplInfo>())}; }, kNetResult, -1},
    {"LoginALarmMgr", [](IBusiness& b) -> long { return static_cast<long>(b.LoginALarmMgr("t0", 11, "t2", "t3")); }, "LoginAlarmSvr",
     [] { return Args{Q("t0"), N(11), Q("t2"), Q("t3"), "0"}; }, kNetResult, -1},
    {"LogoutAlarmMgr", [](IBusiness& b) -> long { return static_cast<long>(b.LogoutAlarmMgr()); }, "LogoutAlarmSvr",
     [] { return Args{}; }, kNetResult, -1},
    {"SubscribeGPSInfo", [](IBusiness& b) -> long { return static_cast<long>(b.SubscribeGPSInfo(std::string("s0"), 11)); }, "SubscribeGPSInfo",
     [] { return Args{Q("s0"), N(11)}; }, kNetResult, -1},
    {"QueryDeviceStatus", [](IBusiness& b) -> long { return static_cast<long>(b.QueryDeviceStatus()); }, "QueryDeviceOnLineStatus",
     [] { return Args{}; }, kNetResult, -1},
    {"QueryDepartment", [](IBusiness& b) -> long { return static_cast<long>(b.QueryDepartment()); }, "QueryDepartment",
     [] { return Args{}; }, kNetResult, -1},
    {"QueryCamera", [](IBusiness& b) -> long { return static_cast<long>(b.QueryCamera()); }, "QueryCamera",
     [] { return Args{}; }, kNetResult, -1},
    {"GetSpaceNum", [](IBusiness& b) -> long { return static_cast<long>(b.GetSpaceNum(10, Buffer(1), 12)); }, nullptr, nullptr, 0, 0},
    {"SetReconnectInfo", [](IBusiness& b) -> long { return static_cast<long>(b.SetReconnectInfo(true, 500u)); }, "SetReconnectInfo",
     [] { return Args{"true", N(500)}; }, kNetResult, -1},
    {"StartRealPlay", [](IBusiness& b) -> long { return static_cast<long>(b.StartRealPlay("t0", 101L, Ptr(2), Ptr(3))); }, "StartRealPlay",
     [] { return Args{Q("t0"), N(101), P(Ptr(2)), P(Ptr(3))}; }, kNetResult, -1},
    {"StopRealPlay", [](IBusiness& b) -> long { return static_cast<long>(b.StopRealPlay(100L)); }, "StopRealPlay",
     [] { return Args{N(100)}; }, kNetResult, -1},
    {"GetVideoResolution", [](IBusiness& b) -> long { return static_cast<long>(b.GetVideoResolution(100L, Var<Kv_VIDEO_RESOLUSTION>())); }, "GetVideoResolution",
     [] { return Args{N(100), P(&Var<Kv_VIDEO_RESOLUSTION>())}; }, kNetResult, -1},
    {"GetPlayFPS", [](IBusiness& b) -> long { return static_cast<long>(b.GetPlayFPS(100L, Var<float>())); }, "GetPlayFPS",
     [] { return Args{N(100), P(&Var<float>())}; }, kNetResult, -1},
    {"GetVideoKBPS", [](IBusiness& b) -> long { return static_cast<long>(b.GetVideoKBPS(100L, Var<float>())); }, "GetVideoKBPS",
     [] { return Args{N(100), P(&Var<float>())}; }, kNetResult, -1},
    {"GetDecodeFPS", [](IBusiness& b) -> long { return static_cast<long>(b.GetDecodeFPS(100L, Var<float>())); }, "GetDecodeFPS",
     [] { return Args{N(100), P(&Var<float>())}; }, kNetResult, -1},
    {"StartPlayback", [](IBusiness& b) -> long { return static_cast<long>(b.StartPlayback(&Var<HLV_DATA_TYPE::RECORD_INFO>(), 11, 102L, Var<std::list<HLV_DATA_TYPE::RECORD_INFO>>(), Ptr(4), Ptr(5))); }, "StartPlayback",
     [] { return Args{P(&Var<HLV_DATA_TYPE::RECORD_INFO>()), N(11), N(102), P(&Var<std::list<HLV_DATA_TYPE::RECORD_INFO>>()), P(Ptr(4)), P(Ptr(5))}; }, kNetResult, -1},
    {"StartPlayback", [](IBusiness& b) -> long { return static_cast<long>(b.StartPlayback(&Var<HLV_DATA_TYPE::RECORD_INFO>(), 11, 102L, Ptr(3), Ptr(4))); }, "StartPlayback",
     [] { return Args{P(&Var<HLV_DATA_TYPE::RECORD_INFO>()), N(11), N(102), P(Ptr(3)), P(Ptr(4))}; }, kNetResult, -1},
    {"StopPlayback", [](IBusiness& b) -> long { return static_cast<long>(b.StopPlayback(100L)); }, "StopPlayback",
     [] { return Args{N(100)}; }, kNetResult, -1},
    {"StartRecordDownload", [](IBusiness& b) -> long { return static_cast<long>(b.StartRecordDownload(&Var<HLV_DATA_TYPE::RECORD_INFO>(), 11, Ptr(2), Ptr(3))); }, "StartRecordDownload",
     [] { return Args{P(&Var<HLV_DATA_TYPE::RECORD_INFO>()), N(11), P(Ptr(2)), P(Ptr(3))}; }, kNetResult, -1},
    {"StopRecordDownload", [](IBusiness& b) -> long { return static_cast<long>(b.StopRecordDownload(100L)); }, "StopRecordDownload",
     [] { return Args{N(100)}; }, kNetResult, -1},
    {"RecordStart", [](IBusiness& b) -> long { return static_cast<long>(b.RecordStart(100L, Buffer(1))); }, "StartRecord",
     [] { return Args{N(100), Q(Buffer(1)), "0"}; }, kNetResult, -1},
    {"RecordStop", [](IBusiness& b) -> long { return static_cast<long>(b.RecordStop(100L)); }, "StopRecord",
     [] { return Args{N(100)}; }, kNetResult, -1},
    {"AudioStart", [](IBusiness& b) -> long { return static_cast<long>(b.AudioStart(100L)); }, "AudioOpen",
     [] { return Args{N(100)}; }, kNetResult, -1},
    {"AudioStop", [](IBusiness& b) -> long { return static_cast<long>(b.AudioStop(100L)); }, "AudioClose",
     [] { return Args{N(100)}; }, kNetResult, -1},
    {"IsOpenAudio", [](IBusiness& b) -> long { return static_cast<long>(b.IsOpenAudio(100L)); }, nullptr, nullptr, 0, 0},
    {"CapturePic", [](IBusiness& b) -> long { return static_cast<long>(b.CapturePic(100L, Buffer(1))); }, "CapturePic",
     [] { return Args{N(100), Q(Buffer(1)), "0"}; }, kNetResult, -1},
    {"PlaybackControl", [](IBusiness& b) -> long { return static_cast<long>(b.PlaybackControl(100L, Var<HLV_DATA_TYPE::MediaControl>())); }, "ControlPlayback",
     [] { return Args{N(100), P(&Var<HLV_DATA_TYPE::MediaControl>())}; }, kNetResult, -1},
    {"RecordDownloadCtrl", [](IBusiness& b) -> long { return static_cast<long>(b.RecordDownloadCtrl(100L, Var<HLV_DATA_TYPE::MediaControl>())); }, "RecordDownloadCtrl",
     [] { return Args{N(100), P(&Var<HLV_DATA_TYPE::MediaControl>())}; }, kNetResult, -1},
    {"RecordFileQuery", [](IBusiness& b) -> long { return static_cast<long>(b.RecordFileQuery(10, &Var<HLV_DATA_TYPE::RECORD_FILECOND>())); }, "RecordFileQuery",
     [] { return Args{P(&Var<HLV_DATA_TYPE::RECORD_FILECOND>())}; }, kNetResult, -1},
    {"RecordMarkQuery", [](IBusiness& b) -> long { return static_cast<long>(b.RecordMarkQuery(10, &Var<HLV_DATA_TYPE::RECORD_MARKCOND>())); }, "RecordMarkQuery",
     [] { return Args{P(&Var<HLV_DATA_TYPE::RECORD_MARKCOND>())}; }, kNetResult, -1},
    {"UploadRecordMark", [](IBusiness& b) -> long { return static_cast<long>(b.UploadRecordMark(Var<KvDOMAIN::RecordMark>())); }, "UploadRecordMark",
     [] { return Args{"vector:1@*"}; }, kNetResult, -1},
    {"DeleteRecordMark", [](IBusiness& b) -> long { return static_cast<long>(b.DeleteRecordMark("t0")); }, "DeleteRecordMark",
     [] { return Args{"[\"t0\",]"}; }, kNetResult, -1},
    {"PTZControl", [](IBusiness& b) -> long { return static_cast<long>(b.PTZControl("t0", 11, 12)); }, "PTZControl",
     [] { return Args{Q("t0"), N(11), N(12)}; }, kNetResult, -1},
    {"PTZPreset", [](IBusiness& b) -> long { return static_cast<long>(b.PTZPreset("t0", 11, 12)); }, "PTZPreset",
     [] { return Args{Q("t0"), N(11), N(12)}; }, kNetResult, -1},
    {"PTZCruise", [](IBusiness& b) -> long { return static_cast<long>(b.PTZCruise("t0", 11, 12, 13)); }, "PTZCruise",
     [] { return Args{Q("t0"), N(11), N(12), N(13)}; }, kNetResult, -1},
    {"PTZTrack", [](IBusiness& b) -> long { return static_cast<long>(b.PTZTrack("t0", 11, 12)); }, "PTZTrack",
     [] { return Args{Q("t0"), N(11), N(12)}; }, kNetResult, -1},
    {"PTZScan", [](IBusiness& b) -> long { return static_cast<long>(b.PTZScan("t0", 11, 12, 13)); }, "PTZScan",
     [] { return Args{Q("t0"), N(11), N(12), N(13)}; }, kNetResult, -1},
    {"ReadAlarmTypeInfo", [](IBusiness& b) -> long { return static_cast<long>(b.ReadAlarmTypeInfo(Var<std::vector<ALARM_TYPE_INFO>>())); }, nullptr, nullptr, 0, 0},
    {"QuerySceneDir", [](IBusiness& b) -> long { return static_cast<long>(b.QuerySceneDir()); }, "QuerySceneDir",
     [] { return Args{}; }, kNetResult, -1},
    {"UploadScene", [](IBusiness& b) -> long { return static_cast<long>(b.UploadScene(10, Var<std::vector<KvDOMAIN::Scene>>())); }, "UploadScene",
     [] { return Args{N(10), "vector:0" + P(&Var<std::vector<KvDOMAIN::Scene>>())}; }, -1, -1},
    {"UploadSceneCamera", [](IBusiness& b) -> long { return static_cast<long>(b.UploadSceneCamera(10, Var<std::vector<KvDOMAIN::Scene_Camera>>())); }, "UploadSceneCamera",
     [] { return Args{N(10), "vector:0" + P(&Var<std::vector<KvDOMAIN::Scene_Camera>>())}; }, -1, -1},
    {"QueryCustomGroupDirInfo", [](IBusiness& b) -> long { return static_cast<long>(b.QueryCustomGroupDirInfo()); }, "QueryCustomGroupDir",
     [] { return Args{}; }, kNetResult, -1},
    {"UploadCustomGroup", [](IBusiness& b) -> long { return static_cast<long>(b.UploadCustomGroup(10, Var<std::vector<KvDOMAIN::CustomGroup>>())); }, "UploadCustomGroup",
     [] { return Args{N(10), "vector:0" + P(&Var<std::vector<KvDOMAIN::CustomGroup>>())}; }, -1, -1},
    {"UploadCustomGroupCamera", [](IBusiness& b) -> long { return static_cast<long>(b.UploadCustomGroupCamera(10, Var<std::vector<KvDOMAIN::Group_Camera>>())); }, "UploadCustomGroupCamera",
     [] { return Args{N(10), "vector:0" + P(&Var<std::vector<KvDOMAIN::Group_Camera>>())}; }, -1, -1},
    {"QueryCustomGroupTempDir", [](IBusiness& b) -> long { return static_cast<long>(b.QueryCustomGroupTempDir()); }, nullptr, nullptr, 0, 0},
    {"QueryCustomGroupTemp", [](IBusiness& b) -> long { return static_cast<long>(b.QueryCustomGroupTemp("t0")); }, nullptr, nullptr, 0, 0},
    {"QueryPrivilege", [](IBusiness& b) -> long { return static_cast<long>(b.QueryPrivilege(10)); }, "QueryPrivilege",
     [] { return Args{N(10)}; }, kNetResult, -1},
    {"QueryDecOutChann", [](IBusiness& b) -> long { return static_cast<long>(b.QueryDecOutChann()); }, "QueryDecOutChann",
     [] { return Args{}; }, kNetResult, -1},
    {"QueryDecStrategy", [](IBusiness& b) -> long { return static_cast<long>(b.QueryDecStrategy()); }, "QueryDecStrategy",
     [] { return Args{}; }, kNetResult, -1},
    {"UploadDecStrategy", [](IBusiness& b) -> long { return static_cast<long>(b.UploadDecStrategy(Var<KvDOMAIN::DecStrategy>())); }, "UploadDecStrategy",
     [] { return Args{"vector:1@*", "0"}; }, kNetResult, -1},
    {"AddDecStrategy", [](IBusiness& b) -> long { return static_cast<long>(b.AddDecStrategy(Var<KvDOMAIN::DecStrategy>())); }, "AddDecStrategy",
     [] { return Args{P(&Var<KvDOMAIN::DecStrategy>())}; }, kNetResult, -1},
    {"AddSpecDecOutTour", [](IBusiness& b) -> long { return static_cast<long>(b.AddSpecDecOutTour(Var<KvDOMAIN::SpecDecOutTour>())); }, "AddSpecDecOutTour",
     [] { return Args{P(&Var<KvDOMAIN::SpecDecOutTour>())}; }, kNetResult, -1},
    {"AddSpecDecDisTourList", [](IBusiness& b) -> long { return static_cast<long>(b.AddSpecDecDisTourList(Var<KvDOMAIN::SpecDecDisTourList>())); }, "AddSpecDecDisTourList",
     [] { return Args{P(&Var<KvDOMAIN::SpecDecDisTourList>())}; }, kNetResult, -1},
    {"DelDecStrategy", [](IBusiness& b) -> long { return static_cast<long>(b.DelDecStrategy(std::string("s0"))); }, "DelDecStrategy",
     [] { return Args{Q("s0")}; }, kNetResult, -1},
    {"DelDecOutTour", [](IBusiness& b) -> long { return static_cast<long>(b.DelDecOutTour(Var<KvDOMAIN::SpecDecOutTourID>())); }, "DelDecOutTour",
     [] { return Args{P(&Var<KvDOMAIN::SpecDecOutTourID>())}; }, kNetResult, -1},
    {"DelDecDisTourList", [](IBusiness& b) -> long { return static_cast<long>(b.DelDecDisTourList(Var<KvDOMAIN::SpecDecDisTourIDList>())); }, "DelDecDisTourList",
     [] { return Args{P(&Var<KvDOMAIN::SpecDecDisTourIDList>())}; }, kNetResult, -1},
    {"UpdateDecOutStrategyPos", [](IBusiness& b) -> long { return static_cast<long>(b.UpdateDecOutStrategyPos(std::string("s0"), std::string("s1"), HLV_DATA_TYPE::HLV_RECT{})); }, "UpdateDecOutStrategyPos",
     [] { return Args{Q("s0"), Q("s1"), "*"}; }, kNetResult, -1},
    {"DeleteDecStrategy", [](IBusiness& b) -> long { return static_cast<long>(b.DeleteDecStrategy("t0")); }, "DeleteDecStrategy",
     [] { return Args{"[\"t0\",]"}; }, kNetResult, -1},
    {"StartDecStrategy", [](IBusiness& b) -> long { return static_cast<long>(b.StartDecStrategy("t0")); }, "StartDecStrategy",
     [] { return Args{Q("t0")}; }, kNetResult, -1},
    {"StopDecStrategy", [](IBusiness& b) -> long { return static_cast<long>(b.StopDecStrategy("t0")); }, "StopDecStrategy",
     [] { return Args{Q("t0")}; }, kNetResult, -1},
    {"ReplaceDecDisTourList", [](IBusiness& b) -> long { return static_cast<long>(b.ReplaceDecDisTourList(Var<KvDOMAIN::SpecDecDisTourList>(), true, std::string("s2"))); }, "ReplaceDecDisTourList",
     [] { return Args{P(&Var<KvDOMAIN::SpecDecDisTourList>()), "true", Q("s2")}; }, kNetResult, -1},
    {"SetSpecDecDisStrategyAutoDec", [](IBusiness& b) -> long { return static_cast<long>(b.SetSpecDecDisStrategyAutoDec(Var<KvDOMAIN::SpecDecDisStrategyID>(), true)); }, "SetSpecDecDisStrategyAutoDec",
     [] { return Args{P(&Var<KvDOMAIN::SpecDecDisStrategyID>()), "true"}; }, kNetResult, -1},
    {"Subscribe", [](IBusiness& b) -> long { return static_cast<long>(b.Subscribe(10, true)); }, "Subscribe",
     [] { return Args{N(10), "true"}; }, kNetResult, -1},
    {"LockVideoChannel", [](IBusiness& b) -> long { return static_cast<long>(b.LockVideoChannel(100L, true, Var<std::string>())); }, "LockVideoChannel",
     [] { return Args{N(100), "true", Q(Var<std::string>().c_str())}; }, kNetResult, -1},
    {"RequestEmergency", [](IBusiness& b) -> long { return static_cast<long>(b.RequestEmergency("t0", 101L, true)); }, "RequestEmergency",
     [] { return Args{Q("t0"), N(101), "true"}; }, kNetResult, -1},
    {"StartTalkBack", [](IBusiness& b) -> long { return static_cast<long>(b.StartTalkBack("t0")); }, nullptr, nullptr, 0, 0},
    {"StopTalkBack", [](IBusiness& b) -> long { return static_cast<long>(b.StopTalkBack()); }, nullptr, nullptr, 0, 0},
    {"IsStartTalkBack", [](IBusiness& b) -> long { return static_cast<long>(b.IsStartTalkBack(Buffer(0), 11)); }, nullptr, nullptr, 0, 0},
    {"ResetOnlineStatus", [](IBusiness& b) -> long { b.ResetOnlineStatus(); return 0; }, nullptr, nullptr, 0, 0},
    {"StopProcOnlineStatus", [](IBusiness& b) -> long { b.StopProcOnlineStatus(); return 0; }, nullptr, nullptr, 0, 0},
    {"GetDepartmentRsrc", [](IBusiness& b) -> long { b.GetDepartmentRsrc(Var<std::map<std::string, KvDOMAIN::Department>>()); return 0; }, nullptr, nullptr, 0, 0},
    {"GetDepartment", [](IBusiness& b) -> long { return static_cast<long>(b.GetDepartment("t0", Var<KvDOMAIN::Department>())); }, nullptr, nullptr, 0, 0},
    {"GetCamerRsrc", [](IBusiness& b) -> long { b.GetCamerRsrc(Var<std::map<std::string, KvDOMAIN::Camera>>()); return 0; }, nullptr, nullptr, 0, 0},
    {"GetCamera", [](IBusiness& b) -> long { return static_cast<long>(b.GetCamera("t0", Var<KvDOMAIN::Camera>())); }, nullptr, nullptr, 0, 0},
    {"GetCameraAsset", [](IBusiness& b) -> long { return static_cast<long>(b.GetCameraAsset("t0", Var<KvDOMAIN::AssetInfo>())); }, nullptr, nullptr, 0, 0},
    {"SetCameraEmergencyStatus", [](IBusiness& b) -> long { b.SetCameraEmergencyStatus("t0", 11); return 0; }, nullptr, nullptr, 0, 0},
    {"ResetAllCameraEmergencyStatus", [](IBusiness& b) -> long { b.ResetAllCameraEmergencyStatus(); return 0; }, nullptr, nullptr, 0, 0},
    {"ResetCameraEmergencyStatus", [](IBusiness& b) -> long { b.ResetCameraEmergencyStatus("t0"); return 0; }, nullptr, nullptr, 0, 0},
    {"GetSceneRsrc", [](IBusiness& b) -> long { b.GetSceneRsrc(Var<std::vector<KvDOMAIN::Scene>>(), Var<std::vector<KvDOMAIN::Scene_Camera>>()); return 0; }, nullptr, nullptr, 0, 0},
    {"GetScene", [](IBusiness& b) -> long { return static_cast<long>(b.GetScene("t0", Var<KvDOMAIN::Scene>())); }, nullptr, nullptr, 0, 0},
    {"GetScene_Camera", [](IBusiness& b) -> long { return static_cast<long>(b.GetScene_Camera("t0", "t1", Var<KvDOMAIN::Scene_Camera>())); }, nullptr, nullptr, 0, 0},
    {"GetCustomGroupTempRsrcs", [](IBusiness& b) -> long { b.GetCustomGroupTempRsrcs(Var<std::vector<KvDOMAIN::GroupTemplet>>()); return 0; }, nullptr, nullptr, 0, 0},
    {"GetCustomGroupRsrc", [](IBusiness& b) -> long { b.GetCustomGroupRsrc(Var<std::vector<KvDOMAIN::CustomGroup>>(), Var<std::vector<KvDOMAIN::Group_Camera>>()); return 0; }, nullptr, nullptr, 0, 0},
    {"GetGroup_Camera", [](IBusiness& b) -> long { return static_cast<long>(b.GetGroup_Camera("t0", "t1", Var<KvDOMAIN::Group_Camera>())); }, nullptr, nullptr, 0, 0},
    {"GetCustomGroup", [](IBusiness& b) -> long { return static_cast<long>(b.GetCustomGroup("t0", Var<KvDOMAIN::CustomGroup>())); }, nullptr, nullptr, 0, 0},
    {"GetRecordPolicy", [](IBusiness& b) -> long { return static_cast<long>(b.GetRecordPolicy("t0", Var<KvDOMAIN::RecordPolicy>())); }, nullptr, nullptr, 0, 0},
    {"JudgePrivilege", [](IBusiness& b) -> long { return static_cast<long>(b.JudgePrivilege("t0", 11)); }, nullptr, nullptr, 0, 0},
    {"JudegeClientPrivilege", [](IBusiness& b) -> long { return static_cast<long>(b.JudegeClientPrivilege(10)); }, nullptr, nullptr, 0, 0},
    {"GetMonitorWall", [](IBusiness& b) -> long { return static_cast<long>(b.GetMonitorWall("t0", Var<KvDOMAIN::MonitorWall>())); }, nullptr, nullptr, 0, 0},
    {"GetMonitorWall", [](IBusiness& b) -> long { b.GetMonitorWall(Var<std::vector<KvDOMAIN::MonitorWall>>()); return 0; }, nullptr, nullptr, 0, 0},
    {"GetDecOutChann", [](IBusiness& b) -> long { return static_cast<long>(b.GetDecOutChann("t0", Var<KvDOMAIN::DecOutChann>())); }, nullptr, nullptr, 0, 0},
    {"GetDecOutChann", [](IBusiness& b) -> long { b.GetDecOutChann(Var<std::vector<KvDOMAIN::DecOutChann>>()); return 0; }, nullptr, nullptr, 0, 0},
    {"GetDecStrategy", [](IBusiness& b) -> long { return static_cast<long>(b.GetDecStrategy("t0", Var<KvDOMAIN::DecStrategy>())); }, nullptr, nullptr, 0, 0},
    {"GetDecStrategy", [](IBusiness& b) -> long { b.GetDecStrategy(Var<std::vector<KvDOMAIN::DecStrategy>>()); return 0; }, nullptr, nullptr, 0, 0},
    {"GetDecOnWallSvrImplStatus", [](IBusiness& b) -> long { return static_cast<long>(b.GetDecOnWallSvrImplStatus()); }, nullptr, nullptr, 0, 0},
    {"InitValue", [](IBusiness& b) -> long { return static_cast<long>(b.InitValue()); }, nullptr, nullptr, 0, 0},
    {"SaveUserNameAndPlatformId", [](IBusiness& b) -> long { return static_cast<long>(b.SaveUserNameAndPlatformId(Buffer(0), Buffer(1))); }, nullptr, nullptr, 0, 0},
    {"GetUserVerifyCode", [](IBusiness& b) -> long { return static_cast<long>(b.GetUserVerifyCode(Buffer(0), Buffer(1), Var<int>())); }, nullptr, nullptr, 0, 0},
    {"GetAllCavel", [](IBusiness& b) -> long { return static_cast<long>(b.GetAllCavel(Var<std::vector<KvDOMAIN::Cavel>>())); }, nullptr, nullptr, 0, 0},
    {"GetCavel", [](IBusiness& b) -> long { return static_cast<long>(b.GetCavel(10, Var<KvDOMAIN::Cavel>())); }, nullptr, nullptr, 0, 0},
    {"GetCavel", [](IBusiness& b) -> long { return static_cast<long>(b.GetCavel(Buffer(0), Var<KvDOMAIN::Cavel>())); }, nullptr, nullptr, 0, 0},
    {"LoadAllCavel", [](IBusiness& b) -> long { return static_cast<long>(b.LoadAllCavel(10)); }, nullptr, nullptr, 0, 0},
    {"SetAllCavel", [](IBusiness& b) -> long { return static_cast<long>(b.SetAllCavel(Var<std::vector<KvDOMAIN::Cavel>>())); }, nullptr, nullptr, 0, 0},
    {"SetCavel", [](IBusiness& b) -> long { b.SetCavel(10, KvDOMAIN::Cavel{}); return 0; }, nullptr, nullptr, 0, 0},
    {"SetCavel", [](IBusiness& b) -> long { return static_cast<long>(b.SetCavel(Var<KvDOMAIN::Cavel>(), 11)); }, nullptr, nullptr, 0, 0},
    {"SaveAlarmSoundConfig", [](IBusiness& b) -> long { return static_cast<long>(b.SaveAlarmSoundConfig(10, std::string("s1"))); }, nullptr, nullptr, 0, 0},
    {"SaveCavel", [](IBusiness& b) -> long { return static_cast<long>(b.SaveCavel()); }, nullptr, nullptr, 0, 0},
    {"GetOEMConfigInfo", [](IBusiness& b) -> long { return static_cast<long>(b.GetOEMConfigInfo(10, 11, Buffer(2), 13, Buffer(4), 15)); }, nullptr, nullptr, 0, 0},
    {"GetSkinPath", [](IBusiness& b) -> long { return static_cast<long>(b.GetSkinPath(Var<std::string>())); }, nullptr, nullptr, 0, 0},
    {"SetSkinPath", [](IBusiness& b) -> long { return static_cast<long>(b.SetSkinPath(Var<std::string>())); }, nullptr, nullptr, 0, 0},
    {"GetPreviewData", [](IBusiness& b) -> long { return static_cast<long>(b.GetPreviewData()); }, nullptr, nullptr, 0, 0},
    {"GetViewStatusList", [](IBusiness& b) -> long { return static_cast<long>(b.GetViewStatusList(Var<std::vector<KvDOMAIN::ViewStatus>>())); }, nullptr, nullptr, 0, 0},
    {"GetViewStatus", [](IBusiness& b) -> long { return static_cast<long>(b.GetViewStatus("t0", Var<KvDOMAIN::ViewStatus>())); }, nullptr, nullptr, 0, 0},
    {"AddViewStatus", [](IBusiness& b) -> long { b.AddViewStatus(KvDOMAIN::ViewStatus{}); return 0; }, nullptr, nullptr, 0, 0},
    {"DeleteViewStatus", [](IBusiness& b) -> long { b.DeleteViewStatus(KvDOMAIN::ViewStatus{}); return 0; }, nullptr, nullptr, 0, 0},
    {"SetViewStatus", [](IBusiness& b) -> long { b.SetViewStatus(KvDOMAIN::ViewStatus{}); return 0; }, nullptr, nullptr, 0, 0},
    {"SetViewStatusList", [](IBusiness& b) -> long { b.SetViewStatusList(Var<std::vector<KvDOMAIN::ViewStatus>>()); return 0; }, nullptr, nullptr, 0, 0},
    {"SavePreviewData", [](IBusiness& b) -> long { return static_cast<long>(b.SavePreviewData()); }, nullptr, nullptr, 0, 0},
    {"GetAllDownloadInfo", [](IBusiness& b) -> long { return static_cast<long>(b.GetAllDownloadInfo()); }, nullptr, nullptr, 0, 0},
    {"GetDownloadInfoList", [](IBusiness& b) -> long { return static_cast<long>(b.GetDownloadInfoList(Var<std::vector<KvDOMAIN::DownloadInfo>>())); }, nullptr, nullptr, 0, 0},
    {"SetDownloadInfoList", [](IBusiness& b) -> long { b.SetDownloadInfoList(Var<std::vector<KvDOMAIN::DownloadInfo>>()); return 0; }, nullptr, nullptr, 0, 0},
    {"SaveAllDownloadInfo", [](IBusiness& b) -> long { return static_cast<long>(b.SaveAllDownloadInfo()); }, nullptr, nullptr, 0, 0},
    {"GetAutoLoginInfo", [](IBusiness& b) -> long { return static_cast<long>(b.GetAutoLoginInfo(Var<KvDOMAIN::LoginInfo>())); }, nullptr, nullptr, 0, 0},
    {"SaveAutoLoginInfo", [](IBusiness& b) -> long { return static_cast<long>(b.SaveAutoLoginInfo(KvDOMAIN::LoginInfo{})); }, nullptr, nullptr, 0, 0},
    {"EnableAutoLogin", [](IBusiness& b) -> long { return static_cast<long>(b.EnableAutoLogin(10)); }, nullptr, nullptr, 0, 0},
    {"IsAutoLogin", [](IBusiness& b) -> long { return static_cast<long>(b.IsAutoLogin(Var<int>())); }, nullptr, nullptr, 0, 0},
    {"SaveLoginUserName", [](IBusiness& b) -> long { return static_cast<long>(b.SaveLoginUserName(Buffer(0))); }, nullptr, nullptr, 0, 0},
    {"GetLoginUserNameList", [](IBusiness& b) -> long { return static_cast<long>(b.GetLoginUserNameList(Var<std::vector<std::string>>())); }, nullptr, nullptr, 0, 0},
    {"GetSystemAutoUpdate", [](IBusiness& b) -> long { return static_cast<long>(b.GetSystemAutoUpdate(Var<int>())); }, nullptr, nullptr, 0, 0},
    {"SaveSystemAutoUpdate", [](IBusiness& b) -> long { return static_cast<long>(b.SaveSystemAutoUpdate(Var<int>())); }, nullptr, nullptr, 0, 0},
    {"GetPTZPreset", [](IBusiness& b) -> long { return static_cast<long>(b.GetPTZPreset("t0", Var<std::vector<KvDOMAIN::CameraPreset>>())); }, nullptr, nullptr, 0, 0},
    {"SetPTZPreset", [](IBusiness& b) -> long { return static_cast<long>(b.SetPTZPreset(KvDOMAIN::CameraPreset{})); }, nullptr, nullptr, 0, 0},
    {"RemovePTZPreset", [](IBusiness& b) -> long { return static_cast<long>(b.RemovePTZPreset("t0", 11)); }, nullptr, nullptr, 0, 0},
    {"GetPTZTour", [](IBusiness& b) -> long { return static_cast<long>(b.GetPTZTour("t0", 11, Var<std::vector<KvDOMAIN::CameraTour>>())); }, nullptr, nullptr, 0, 0},
    {"AddPTZPresetToPTZTour", [](IBusiness& b) -> long { return static_cast<long>(b.AddPTZPresetToPTZTour(KvDOMAIN::CameraTour{})); }, nullptr, nullptr, 0, 0},
    {"RemovePTZPresetFromPTZTour", [](IBusiness& b) -> long { return static_cast<long>(b.RemovePTZPresetFromPTZTour("t0", 11, 12)); }, nullptr, nullptr, 0, 0},
    {"RemoveAllPTZPresetOfPTZTour", [](IBusiness& b) -> long { return static_cast<long>(b.RemoveAllPTZPresetOfPTZTour("t0", 11)); }, nullptr, nullptr, 0, 0},
    {"GetPTZTrack", [](IBusiness& b) -> long { return static_cast<long>(b.GetPTZTrack("t0", Var<std::vector<KvDOMAIN::CameraTrack>>())); }, nullptr, nullptr, 0, 0},
    {"SetPTZTrack", [](IBusiness& b) -> long { return static_cast<long>(b.SetPTZTrack(KvDOMAIN::CameraTrack{})); }, nullptr, nullptr, 0, 0},
    {"RemoveTrack", [](IBusiness& b) -> long { return static_cast<long>(b.RemoveTrack("t0", 11)); }, nullptr, nullptr, 0, 0},
    {"GetPTZScan", [](IBusiness& b) -> long { return static_cast<long>(b.GetPTZScan("t0", Var<std::vector<KvDOMAIN::CameraScan>>())); }, nullptr, nullptr, 0, 0},
    {"SetPTZScan", [](IBusiness& b) -> long { return static_cast<long>(b.SetPTZScan(KvDOMAIN::CameraScan{})); }, nullptr, nullptr, 0, 0},
    {"RemovePTZScan", [](IBusiness& b) -> long { return static_cast<long>(b.RemovePTZScan("t0", 11)); }, nullptr, nullptr, 0, 0},
    {"SetAllVideoComparerConfig", [](IBusiness& b) -> long { return static_cast<long>(b.SetAllVideoComparerConfig(Var<std::vector<std::string>>())); }, nullptr, nullptr, 0, 0},
    {"SetVideoComparerConfig", [](IBusiness& b) -> long { return static_cast<long>(b.SetVideoComparerConfig(Var<std::string>())); }, nullptr, nullptr, 0, 0},
    {"GetAllVideoComparerConfig", [](IBusiness& b) -> long { return static_cast<long>(b.GetAllVideoComparerConfig(Var<std::vector<std::string>>())); }, nullptr, nullptr, 0, 0},
    {"DeleteVideoComparerConfig", [](IBusiness& b) -> long { return static_cast<long>(b.DeleteVideoComparerConfig(Var<std::string>())); }, nullptr, nullptr, 0, 0},
    {"SetComparerRecordConfig", [](IBusiness& b) -> long { return static_cast<long>(b.SetComparerRecordConfig(Var<CComparerInfo>())); }, nullptr, nullptr, 0, 0},
    {"GetComparerRecordConfig", [](IBusiness& b) -> long { return static_cast<long>(b.GetComparerRecordConfig(Var<std::string>(), Var<std::vector<CComparerInfo>>())); }, nullptr, nullptr, 0, 0},
    {"GetAllComparerRecordConfig", [](IBusiness& b) -> long { return static_cast<long>(b.GetAllComparerRecordConfig(Var<std::vector<CComparerInfo>>())); }, nullptr, nullptr, 0, 0},
    {"DeleteComparerRecordInfo", [](IBusiness& b) -> long { return static_cast<long>(b.DeleteComparerRecordInfo(Var<std::string>(), Var<std::string>(), Var<std::string>())); }, nullptr, nullptr, 0, 0},
    {"GetComparerRecordPath", [](IBusiness& b) -> long { return static_cast<long>(b.GetComparerRecordPath(Var<std::string>())); }, nullptr, nullptr, 0, 0},
    {"SetComparerRecordPath", [](IBusiness& b) -> long { return static_cast<long>(b.SetComparerRecordPath(Var<std::string>())); }, nullptr, nullptr, 0, 0},
    {"WriteDebugLog", [](IBusiness& b) -> long { b.WriteDebugLog(KV_LOG_DEBUG, "%s", "row"); return 0; }, nullptr, nullptr, 0, 0},
    {"WriteLocalLog", [](IBusiness& b) -> long { return static_cast<long>(b.WriteLocalLog(Var<CLocalLogInfo>())); }, nullptr, nullptr, 0, 0},
    {"GetLocalLog", [](IBusiness& b) -> long { return static_cast<long>(b.GetLocalLog(Buffer(0), 101L, 102L, 1003, 1004, Var<std::vector<CLocalLogInfo>>())); }, nullptr, nullptr, 0, 0},
    {"GetLocalLog", [](IBusiness& b) -> long { return static_cast<long>(b.GetLocalLog(10, Var<KvDOMAIN::LocalLogInfo>())); }, nullptr, nullptr, 0, 0},
    {"GetLocalLog", [](IBusiness& b) -> long { return static_cast<long>(b.GetLocalLog(1000, 1001, Var<std::vector<KvDOMAIN::LocalLogInfo>>())); }, nullptr, nullptr, 0, 0},
    {"GetLocalLog", [](IBusiness& b) -> long { return static_cast<long>(b.GetLocalLog(1000, Var<std::vector<KvDOMAIN::LocalLogInfo>>())); }, nullptr, nullptr, 0, 0},
    {"GetLocalLog", [](IBusiness& b) -> long { return static_cast<long>(b.GetLocalLog(Var<std::vector<KvDOMAIN::LocalLogInfo>>())); }, nullptr, nullptr, 0, 0},
    {"DeleteLocalLog", [](IBusiness& b) -> long { return static_cast<long>(b.DeleteLocalLog(1000, 1001)); }, nullptr, nullptr, 0, 0},
    {"DeleteLocalLog", [](IBusiness& b) -> long { return static_cast<long>(b.DeleteLocalLog(100L)); }, nullptr, nullptr, 0, 0},
    {"WriteClientTriggerInfo", [](IBusiness& b) -> long { return static_cast<long>(b.WriteClientTriggerInfo(Var<KvDOMAIN::ClientTriggerInfo>())); }, nullptr, nullptr, 0, 0},
    {"GetClientTriggerDevList", [](IBusiness& b) -> long { return static_cast<long>(b.GetClientTriggerDevList(Var<std::string>(), Var<std::vector<std::string>>())); }, nullptr, nullptr, 0, 0},
    {"ClearAlarmInfoLog", [](IBusiness& b) -> long { return static_cast<long>(b.ClearAlarmInfoLog()); }, nullptr, nullptr, 0, 0},
    {"AddDataUpdateListener", [](IBusiness& b) -> long { return static_cast<long>(b.AddDataUpdateListener(nullptr)); }, nullptr, nullptr, 0, 0},
    {"RemoveDataUpdateListener", [](IBusiness& b) -> long { return b.RemoveDataUpdateListener(100L) ? 1 : 0; }, nullptr, nullptr, 0, 0},
    {"AddDeviceStatusListener", [](IBusiness& b) -> long { return static_cast<long>(b.AddDeviceStatusListener(nullptr)); }, nullptr, nullptr, 0, 0},
    {"RemoveDeviceStatusListener", [](IBusiness& b) -> long { return b.RemoveDeviceStatusListener(100L) ? 1 : 0; }, nullptr, nullptr, 0, 0},
};

// Gives each test a newly fetched manager that has no server yet. Tests that need a net interface
// call Recreate first; the refusal test depends on its not having been called.
class OperationTableTest : public ::testing::Test {
protected:
    // Runs before each test and stops short of CreateServer, so a test starts in the state in
    // which net calls are refused.
    void SetUp() override {
        // The manager is a singleton that the fixture does not own. TearDown gives it up again, so
        // that the next test does not inherit its login or its server.
        manager = BusinessManager::GetInstance();
        business = manager;
        // As on a machine without a sound card: the talkback rows stop at the devices.
        auto audio = std::make_unique<kvaudio::FakePcmBackend>();
        // Both flags have to be set while the test still holds the backend, because ownership
        // moves to the talkback control two lines below and audio is empty afterwards.
        audio->SetCaptureMissing(true);
        audio->SetPlaybackMissing(true);
        // The manager builds the control around the fake backend and then receives it back as the
        // one to use. This must come before any talkback row runs, so that StartTalkBack and
        // StopTalkBack meet the fake backend and not the sound devices of the machine running the
        // test.
        manager->SetTalkbackControl(manager->MakeTalkbackControl(std::move(audio)));
    }
    // Runs after each test, also after one that an ASSERT ended early. Both raw pointers of the
    // fixture must not be used past this point.
    void TearDown() override { BusinessManager::UnInstance(); }

    // Brings the manager to the state in which net rows can run: a server exists and its net
    // interface answers kNetResult for every netName in the table. It is used at the start of a
    // test and again after the DestroyServer row.
    void Recreate() {
        // Comes first, because it is what gives factory.Last a net interface to configure. After
        // the DestroyServer row Last is null until this call has succeeded.
        ASSERT_EQ(0, business->CreateServer(1, 0, "127.0.0.1", 0));
        // Answers belong to one net interface object, so they have to be set again for each new
        // one. Names that occur twice, such as "StartPlayback", are simply given the same answer
        // twice.
        for (const Row& row : kRows)
            if (row.netName) factory.Last->SetResult(row.netName, kNetResult);
    }

    // A member, so it exists before SetUp fetches the manager and lasts until after TearDown has
    // given the manager up. Tests read Last, the current net interface, and Created, the number
    // made so far. Last changes with each CreateServer, so read it afresh and do not keep a copy
    // of the pointer.
    FakeNetFactory factory;
    // The concrete type is needed only for the talkback setup, which SetUp does through this
    // pointer and not through the interface.
    BusinessManager* manager = nullptr;
    // The same object as manager, seen through the interface. The tests make their calls through
    // this pointer, so that each one goes through the virtual table, as a client's call would.
    IBusiness* business = nullptr;
};

// Guards the size of the table, so a row lost or doubled in an edit is noticed even though the
// other tests would merely run a shorter or longer list.
TEST_F(OperationTableTest, HoldsTwoHundredThreeOperations) {
    // Counts rows, not distinct names, so overloads count one by one: the five GetLocalLog rows
    // add five. Adding an operation means adding its row at its place and raising this number.
    EXPECT_EQ(203u, sizeof kRows / sizeof kRows[0]);
}

// Works on the state SetUp leaves, without Recreate. It checks only the answers, since there is no
// net interface whose calls could be looked at.
TEST_F(OperationTableTest, NetRowsAnswerRefusalBeforeCreateServer) {
    for (const Row& row : kRows) {
        // Skipping the rows without a net call also skips CreateServer, whose netName is null.
        // Otherwise that row would create a server halfway through, and the rows after it would no
        // longer be tested without one.
        if (!row.netName) continue;
        // EXPECT lets the loop go on after a mismatch, so one run reports all the rows that
        // differ, each by its name.
        EXPECT_EQ(row.resultBefore, row.call(*business)) << row.name;
    }
}

// Walks the whole table on one manager. For each row it compares the net interface's call list
// before and after: a net row must add exactly one call with the right name, arguments and answer,
// and any other row must add none. The rows that replace or remove the net interface are handled
// first, because such a comparison needs the same object on both sides.
TEST_F(OperationTableTest, EverySlotInOrderPassesArgumentsAndResultThrough) {
    // The rows ahead of CreateServer already need a net interface, since the loop reads
    // factory.Last->Calls() for each of them and SetProcYUVCallback is expected to reach it.
    Recreate();
    for (const Row& row : kRows) {
        // Building a std::string compares the characters; comparing the two const char* values
        // directly would compare addresses.
        if (std::string(row.name) == "CreateServer") {
            ASSERT_EQ(0, row.call(*business));
            // One interface came from Recreate and the second from this row, so the count shows
            // that a repeated CreateServer makes a new one without a DestroyServer in between.
            ASSERT_EQ(2, factory.Created);
            // The new interface has none of the answers that Recreate set on the first one.
            // Without this loop the net rows that follow could not count on getting 7.
            for (const Row& other : kRows)
                if (other.netName) factory.Last->SetResult(other.netName, kNetResult);
            // Skips the general check: a count taken on the old interface says nothing about the
            // list of the new one.
            continue;
        }
        // Handled apart because after this row there is no interface left whose calls could be
        // counted.
        if (std::string(row.name) == "DestroyServer") {
            ASSERT_EQ(0, row.call(*business));
            // Shows that the net interface is really gone, and not merely unused by the manager.
            EXPECT_EQ(nullptr, factory.Last);
            // Login and the rows after it need an interface again, and the next turn of the loop
            // reads through factory.Last, which is null at this point.
            Recreate();
            continue;
        }
        // The list grows over the whole run, so a row is judged by the difference and not by the
        // total. If 12 calls are recorded before a net row, 13 are expected after it.
        size_t before = factory.Last->Calls().size();
        long result = row.call(*business);
        // A copy of the list taken after the call. The reference to its last entry used below
        // points into this copy and stays valid for the rest of the turn.
        auto calls = factory.Last->Calls();
        if (!row.netName) {
            // The text after the check is evaluated only when the check fails. With no call
            // recorded at all the two counts are both 0, the check passes, and back() is not
            // called on an empty list. On a failure it names the net call that was not expected.
            EXPECT_EQ(before, calls.size()) << row.name << " reached " << calls.back().Name;
            // Leaves before expectedArgs, which is null for these rows. Their answer is not
            // compared: what the table asks of them is to run and to stay away from the net
            // interface.
            continue;
        }
        // An ASSERT, so a mismatch ends the test here. The last entry is this row's call only if
        // exactly one was added; with none added, the checks below would judge an earlier row's
        // call.
        ASSERT_EQ(before + 1, calls.size()) << row.name;
        const auto& call = calls.back();
        EXPECT_EQ(row.netName, call.Name) << row.name;
        // Built only now, after the call, so it describes the shared objects as they are at this
        // moment. For LockVideoChannel the expected text is whatever Var<std::string>() holds by
        // then, not a fixed value.
        Args expected = row.expectedArgs();
        // Must stop the test on a mismatch, because the loop below uses the same index for both
        // lists. It also catches an argument dropped or added on the way, which comparing pairs
        // alone would miss.
        ASSERT_EQ(expected.size(), call.Args.size()) << row.name;
        // Each argument is compared by its recorded text, with the star rule of Matches. The
        // message gives the position counted from 0, so "PTZControl #1" is the argument expected
        // as 11.
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(Matches(expected[i], call.Args[i]))
                << row.name << " #" << i << ": " << call.Args[i] << " for " << expected[i];
        // Checked last and without stopping, so a row with the right call but the wrong answer is
        // reported and the walk goes on. It covers both the answers passed through and those the
        // manager replaces, such as the -1 of UploadScene.
        EXPECT_EQ(row.result, result) << row.name;
    }
}

// Covers what the table walk cannot see: what the manager remembers after Login, read back through
// GetMyUserName. The refused login comes first, while no earlier identity exists, so an empty name
// afterwards proves that nothing was kept.
TEST_F(OperationTableTest, LoginKeepsTheIdentityOnlyForResultsOfZeroOrMore) {
    Recreate();
    // Replaces the answer 7 that Recreate set for "Login". Recreate must therefore run first, or
    // it would set the 7 again.
    factory.Last->SetResult("Login", -1103);
    // The negative answer must come back unchanged and not be folded into the general -1, so the
    // caller can still tell one refusal from another.
    EXPECT_EQ(-1103, business->Login("h", 1, "eve", "guess"));
    std::string user, password;
    business->GetMyUserName(user, password);
    // "eve" was passed to the refused login and must not turn up here.
    EXPECT_EQ("", user);
    // Zero is the smallest answer that counts as success, so this tests the boundary itself. A
    // condition written as "greater than 0" would still pass with 7 but fail here.
    factory.Last->SetResult("Login", 0);
    EXPECT_EQ(0, business->Login("h", 1, "amy", "pw"));
    // Reuses the two strings from the first query; the expected values show that both are
    // overwritten with the data of the accepted login.
    business->GetMyUserName(user, password);
    EXPECT_EQ("amy", user);
    EXPECT_EQ("pw", password);
}

}  // namespace operation_table_test
