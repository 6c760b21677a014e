/*
 * Implements the C calls on top of the process's one codec manager. Calls on a half pass a lambda
 * through OnCodec, which finds the codec by handle, runs the lambda while the table is held
 * shared, logs the outcome and returns the result unchanged. Creation and destruction go to the
 * manager directly, since they change the table.
 */
#include "Players/Tamb/AudioCodecInterface.h"

#include <string>

#include "Platform/HCNetSDK/HCNetSDK.h"
#include "Players/Tamb/CAudioCodecBase.h"
#include "Players/Tamb/CAudioCodecManager.h"
#include "Players/Tamb/TambLog.h"

namespace {

constexpr int kLogInfo = 2;

// One line per call: the operation's name with "成功!", or with "失败!" and the code.
int LogResult(const char* operation, int result) {
    if (result == kAcOk) {
        tamb::Log(kLogInfo, (std::string(operation) + "成功!").c_str());
    } else {
        tamb::Log(tamb::kLogError, (std::string(operation) + "失败!" + "错误码: " + std::to_string(result)).c_str());
    }
    return result;
}

// With no manager it returns before anything is logged. The lambdas may capture the caller's
// arguments by reference because op has run by the time this returns.
template <typename Op>
int OnCodec(const char* operation, int handle, Op op) {
    CAudioCodecManager* manager = CAudioCodecManager::Instance();
    if (manager == nullptr) return kAcErrNoManager;
    return LogResult(operation, manager->WithCodec(handle, op));
}

}  // namespace

int AC_Init() {
    tamb::ResetLogger();
    if (CAudioCodecManager::Instance() == nullptr) return kAcErrNoManager;
    // The SDK call reports success as 1, which is mapped to kAcOk here.
    return NET_DVR_Init() == 1 ? kAcOk : kAcErrSdk;
}

int AC_UnInit() {
    if (CAudioCodecManager::Instance() == nullptr) return kAcErrNoManager;
    // Cleans up the SDK but leaves the manager and its codecs alone; AC_DestoryCodec is what
    // removes those.
    return LogResult("反初始化音频编解码库", NET_DVR_Cleanup() == 1 ? kAcOk : kAcErrSdk);
}

int AC_CreateCodec(int type, int format) {
    CAudioCodecManager* manager = CAudioCodecManager::Instance();
    if (manager == nullptr) return kAcErrNoManager;
    // Only the type is checked here. A codec of another format still gets a handle, and its starts
    // then return kAcErrBadArgument.
    const int result = type == kAcCodecType ? manager->CreateCodec(format) : kAcErrBadArgument;
    // Success is a handle above 0, so LogResult, which takes 0 as success, does not fit.
    if (result > 0) {
        tamb::Log(kLogInfo, "创建音频编解码器成功!");
    } else {
        tamb::Log(tamb::kLogError, "创建音频编解码器失败!");
    }
    return result;
}

int AC_DestoryCodec(int handle) {
    CAudioCodecManager* manager = CAudioCodecManager::Instance();
    if (manager == nullptr) return kAcErrNoManager;
    return LogResult("销毁音频编解码器", manager->DestroyCodec(handle));
}

int AC_StartEncode(int handle, AC_DataCallback callback, void* user) {
    return OnCodec("启动音频编码", handle, [&](CAudioCodecBase& codec) { return codec.StartEncode(callback, user); });
}

int AC_PushPCMData(int handle, const void* data, int length) {
    return OnCodec("压入PCM音频数据", handle, [&](CAudioCodecBase& codec) { return codec.PushPCMData(data, length); });
}

int AC_StopEncode(int handle) {
    return OnCodec("停止音频编码", handle, [](CAudioCodecBase& codec) { return codec.StopEncode(); });
}

int AC_StartDecode(int handle, AC_DataCallback callback, void* user) {
    return OnCodec("启动音频解码", handle, [&](CAudioCodecBase& codec) { return codec.StartDecode(callback, user); });
}

int AC_PushAudioFrame(int handle, const void* data, int length) {
    return OnCodec("压入音频帧数据", handle, [&](CAudioCodecBase& codec) { return codec.PushAudioFrame(data, length); });
}

int AC_StopDecode(int handle) {
    return OnCodec("停止音频解码", handle, [](CAudioCodecBase& codec) { return codec.StopDecode(); });
}
