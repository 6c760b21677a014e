/*
 * Turns playback statuses, speeds and times into short texts, and builds the parts of file paths.
 * StatusText words the codes it knows and hands the rest to FailureText; its texts with a camera
 * name go through Printf. FileStamp, SafeNamePart and JoinFolder do not call one another: a caller
 * puts their results together. The one shared state is the replaceable clock, which SetFileClock
 * writes and FileStamp reads under the same lock.
 */
#include "plugins/Rewa/Window/PlaybackTexts.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace rewa {
namespace {

// A function-local static is built on first use, so the lock is ready even for a call made during
// static initialisation.
std::mutex& ClockLock() {
    static std::mutex lock;
    return lock;
}

std::function<time_t()>& Clock() {
    static std::function<time_t()> clock;  // guarded by ClockLock()
    return clock;
}

bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace

std::string StatusText(int status, const std::string& name) {
    switch (status) {
    case 100: return Printf("正在连接%s...", name.c_str());
    case 110: return Printf("正在重连%s...", name.c_str());
    case -1305: return Printf("解析摄像机 %s 视频流失败!", name.c_str());
    case -1306: return Printf("渲染摄像机 %s 视频失败!", name.c_str());
    case 113: return Printf("正在接收摄像机 %s 视频数据...", name.c_str());
    case 112:
    case 0: return Printf("正在解码摄像机 %s 视频数据...", name.c_str());
    case -1321: return Printf("%s 摄像机被管理员移除", name.c_str());
    case -1320:
    case -1201: return Printf("%s 视频回放权限已被管理员取消", name.c_str());
    case 105: return "播放结束";
    default: return FailureText(status);
    }
}

std::string FailureText(int status) {
    char text[64];
    std::snprintf(text, sizeof text, "播放失败[错误码 %d]!", status);
    return text;
}

std::string SpeedText(float speed) {
    static const std::pair<float, const char*> kTexts[] = {
        {1.0f / 2, "减速：x1/2"},  {1.0f / 4, "减速：x1/4"}, {1.0f / 8, "减速：x1/8"},
        {1.0f / 16, "减速：x1/16"}, {2.0f, "加速：x2"},       {4.0f, "加速：x4"},
        {8.0f, "加速：x8"},         {16.0f, "加速：x16"}};
    for (const auto& [value, text] : kTexts) {
        // The closest two factors, 1/16 and 1/8, lie far more than 1e-6 apart, so at most one
        // entry matches: 0.25 gives the x1/4 text.
        if (std::fabs(speed - value) < 1e-6f) return text;
    }
    return std::string();
}

std::string LogTimeText(const HLV_DATA_TYPE::HLV_TIME& t) {
    char text[80];
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%d:%d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

void SetFileClock(std::function<time_t()> clock) {
    std::lock_guard<std::mutex> guard(ClockLock());
    Clock() = std::move(clock);
}

std::string FileStamp() {
    time_t now = 0;
    {
        std::lock_guard<std::mutex> guard(ClockLock());
        // The clock runs with the lock held, so it must not call SetFileClock or FileStamp itself.
        // An empty function means the system's time.
        now = Clock() ? Clock()() : std::time(nullptr);
    }
    struct tm local {};
    localtime_r(&now, &local);
    char text[32];
    // tm counts years from 1900 and months from 0: 5 March 2024, 08:09:07 becomes 20240305080907.
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// Bytes are replaced one for one, so the length stays the same: "a/.." becomes "a___". A single
// dot is kept.
std::string SafeNamePart(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsGbkLead(c) && i + 1 < text.size()) {
            out += text[i];
            out += text[++i];  // a trail byte may be 0x5C: it is no separator here
        } else if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') {
            out += '_';
        } else if (c == '.' && i + 1 < text.size() && text[i + 1] == '.') {
            out += "__";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// On false, path is left as it was. "/rec" and "/rec/" lead to the same result, since the slash is
// added just when it is absent.
bool JoinFolder(const char* folder, const std::string& name, std::string* path) {
    if (folder == nullptr || folder[0] != '/') return false;
    std::string joined = folder;
    if (joined.back() != '/') joined += '/';
    *path = joined + name;
    return true;
}

}  // namespace rewa

namespace rewa {

std::string Printf(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    // A longer result is cut to 1023 bytes; vsnprintf still writes the closing zero.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

}  // namespace rewa
