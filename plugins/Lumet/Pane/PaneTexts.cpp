/*
 * Looks up a stream status in a table and puts the camera's name into the text found there. Format
 * is a separate helper that measures its output before writing it.
 */
#include "plugins/Lumet/Pane/PaneTexts.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace lumet {
namespace {

struct StatusText {
    int status;
    const char* format;  // one %s, the camera's name
};

constexpr StatusText kStatusTexts[] = {
    {100, "正在连接%s..."},
    {104, "摄像机 %s 连接失败..."},
    {110, "正在重连%s..."},
    {112, "正在解码摄像机 %s 视频数据..."},
    {113, "正在接收摄像机 %s 视频数据..."},
    {103, "打开 %s 视频失败!视频请求达到最大负载"},
    {-1306, "摄像机 %s 视频渲染失败!"},
    {-1309, "打开 %s 视频失败:流媒体超载,不允许抢占"},
    {-1310, "打开 %s 视频失败:接入服务超载,不允许抢占"},
    {-1311, "%s 关联的媒体服务不在线"},
    {-1312, "%s 关联的媒体服务不在线"},
    {-1313, "打开 %s 视频失败:流抢占失败"},
    {-1314, "打开 %s 视频失败:服务并发通道已满,用户级别低无法抢占"},
    {-1320, "%s 的视频点播权限已被管理员取消"},
    {-1201, "%s 的视频点播权限已被管理员取消"},
    {-1321, "%s 摄像机被管理员移除"},
    {-1354, "%s 已经被高级别或者同级别用户锁定"},
    {-1355, "打开 %s 视频失败:矩阵并发通道已满,不允许抢占"},
    {-1356, "打开 %s 视频失败:矩阵并发通道已满,用户级别低无法抢占"},
};

// The name in place of the pattern's one "%s"; the pattern is ours, the name may hold anything.
std::string FillName(const char* pattern, const std::string& name) {
    // Only the first "%s" is replaced and the result isn't scanned again, so a name that itself
    // contains "%s" comes through unchanged.
    std::string text = pattern;
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, name);
    return text;
}

}  // namespace

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // vsnprintf uses up the list it is given, so the measuring pass gets a copy and args stays
    // fresh for the writing pass.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        // One byte more for the ending zero: "ab" needs a buffer of 3, and the string takes 2.
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    return text;
}

std::string PlayStatusText(int status, const std::string& cameraName) {
    if (status == 0) return std::string();
    for (const StatusText& entry : kStatusTexts)
        if (entry.status == status) return FillName(entry.format, cameraName);
    // Any status that is neither 0 nor in the table gets this general text, without the name.
    return "请稍后...";
}

}  // namespace lumet
