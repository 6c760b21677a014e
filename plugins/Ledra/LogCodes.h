#pragma once
// The operator log's codes as its filters and its list show them: log types ("用户日志" 1,
// "系统日志" 2) and operations (bits 1 to 64), "全部" 0 for no filter, -1 for any other text.
#include <string>

namespace ledra {

constexpr int kUserLog = 1;
constexpr int kSystemLog = 2;

int LogTypeCode(const std::string& text);
int OperationCode(const std::string& text);
// "用户日志", "系统日志", or empty for any other code.
const char* LogTypeText(int code);

// The operations in list order, after "全部".
constexpr int kOperationCount = 7;
const char* OperationText(int index);

}  // namespace ledra
