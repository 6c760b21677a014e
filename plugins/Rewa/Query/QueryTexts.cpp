/*
 * Supplies the wording and the permission check around a record search. SearchAllowed asks for the
 * camera's right before a search and reports a refusal through the caller's callback, while
 * RecordResultTip words the outcome afterwards, using Format to put in the name and code.
 */
#include "plugins/Rewa/Query/QueryTexts.h"

#include <cstdarg>
#include <cstdio>

#include "Business/IBusiness.h"

namespace rewa {
namespace {

constexpr int kSearchRight = 3;

}  // namespace

std::string Format(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    // At most 1023 bytes plus the terminator are written, so a longer text is cut short.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

bool SearchAllowed(IBusiness& business, const std::string& cameraId,
                   const std::function<void(const std::string&)>& tip) {
    const long right = business.JudgePrivilege(cameraId.c_str(), kSearchRight);
    if (right == kPrivilegeGranted) return true;
    tip(right == kPrivilegeDenied ? "权限不足，无法检索录像！" : "权限未知，无法检索录像！");
    return false;
}

std::string RecordResultTip(const std::string& name, int error) {
    // Tested before the general negative case, which would otherwise take a negative refusal code
    // for an ordinary failure.
    if (error == kPrivilegeDenied) return Format("%s 录像查询权限已被管理员取消!", name.c_str());
    if (error < 0) return Format("%s 查询录像失败[错误码:%d]", name.c_str(), error);
    return Format("%s 未查到录像", name.c_str());
}

}  // namespace rewa
