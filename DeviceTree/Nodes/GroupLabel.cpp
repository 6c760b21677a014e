/*
 * Produces the text of group items. OnlineCamerasOnly reads the setting that a caller can pass to
 * GroupLabel, which formats the name with or without counts through FormatToString.
 */
#include "DeviceTree/Nodes/GroupLabel.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Business/IBusiness.h"
#include "Business/Settings.h"
#include "DeviceTree/Nodes/KvGroupNode.h"

void FormatToString(std::string& out, const char* format, ...) {
    char buffer[1024] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // out is written last, so an argument may point into its old text.
    out = buffer;
}

bool OnlineCamerasOnly(IBusiness* business) {
    if (business == nullptr) return false;
    KvDOMAIN::Cavel setting;
    // A missing business or a failed read counts as "show all", so labels keep their counts.
    if (business->GetCavel(Setting::kIsCameraOnline, setting) != 0) return false;
    return std::strcmp(setting.PrimaryValue, "1") == 0;
}

std::string GroupLabel(CKvGroupNode& group, bool onlineOnly) {
    std::string label;
    if (onlineOnly)
        FormatToString(label, "%s", group.GetName().c_str());
    else
        FormatToString(label, "%s(%d/%d)", group.GetName().c_str(), group.GetOnlineCount(),
                       group.GetCameraCount());
    return label;
}
