/*
 * Translates between the captions shown in the filters and list and the numbers used in queries
 * and rows. Captions must match exactly: an unknown one gives -1, and an unknown number or index
 * gives an empty text.
 */
#include "plugins/Ledra/LogCodes.h"

namespace ledra {

namespace {

constexpr const char* kAllCode = "全部";

struct Code {
    const char* text;
    int value;
};

// Each value is a separate bit, so the sum of several checked operations stays unambiguous: 1 + 4
// = 5.
const Code kOperations[kOperationCount] = {{"开启视频", 1},  {"关闭视频", 2}, {"开启回放", 4},
                                           {"关闭回放", 8},  {"下载录像", 16}, {"停止录像", 32},
                                           {"云台控制", 64}};

}  // namespace

int LogTypeCode(const std::string& text) {
    if (text == kAllCode) return 0;
    if (text == "用户日志") return kUserLog;
    if (text == "系统日志") return kSystemLog;
    return -1;
}

int OperationCode(const std::string& text) {
    if (text == kAllCode) return 0;
    for (const Code& code : kOperations)
        if (text == code.text) return code.value;
    return -1;
}

const char* LogTypeText(int code) {
    switch (code) {
        case kUserLog: return "用户日志";
        case kSystemLog: return "系统日志";
        default: return "";
    }
}

const char* OperationText(int index) {
    return index >= 0 && index < kOperationCount ? kOperations[index].text : "";
}

}  // namespace ledra
