/*
 * Maps alarm type numbers to display names and fallback sound files.
 */
#include "Client/Alarm/AlarmTypes.h"

namespace kvalarmtypes {

// The position is the meaning: type n has its name at index n - 1, so a new name goes at the end
// and the count in the assertion changes with it.
const char* const kNames[] = {
    "视频遮挡",       "视频丢失",         "移动侦测",       "I/O报警",
    "磁盘报警",       "视频清晰度异常",   "亮度异常报警",   "噪点报警",
    "雪花报警",       "偏色报警",         "PTZ不受控",      "画面冻结报警",
    "智能侦测",       "录像异常",         "硬盘满",         "硬盘未格式化",
    "写硬盘出错",     "信号量报警",       "开关量报警",     "设备故障",
    "设备下线",       "周界入侵",         "摄像机上线",     "摄像机离线",
    "防拆报警",       "防拆报警-恢复",    "主电源掉电报警", "主电源掉电-恢复",
    "内部通信故障",   "内部通信故障-恢复", "自检失败",      "自检失败-恢复",
    "MBUS掉线",       "MBUS掉线-恢复",    "设备被移动",     "设备被移动-恢复",
    "外设线路断",     "外设线路断-恢复",  "USB通信故障",    "USB通信故障-恢复",
    "吸烟",           "私揽",             "遮挡号牌",
};
constexpr int kTypeCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
static_assert(kTypeCount == 43, "alarm types 1 to 43");

}  // namespace kvalarmtypes

std::string GetAlarmTypeName(int type) {
    if (type < 1 || type > kvalarmtypes::kTypeCount) return std::string();
    // Type 3 reads index 2, \"移动侦测\"; 0 and 44 were turned away above.
    return kvalarmtypes::kNames[type - 1];
}

const char* DefaultAlarmSoundFile(int type) {
    switch (type) {
        case 1:
        case 2:
            return "/alarmsound/videoexception.wav";
        case 3:
            return "/alarmsound/vmd.wav";
        case 4:
            return "/alarmsound/alarminput.wav";
        default:
            // Types 5 and up share this file, and so does a number outside the known range, so the
            // result is never null.
            return "/alarmsound/devexception.wav";
    }
}
