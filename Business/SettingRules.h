#pragma once
// Rules that more than one window reads the operator's settings by.
#include <cstdlib>
#include <cstring>

#include "Business/IBusiness.h"
#include "Business/Settings.h"

namespace Setting {
// A video window tells the steps of a reconnect unless reconnecting is off (interval -1) or
// the reconnect text is read and not "1"; with nothing to read it tells them.
inline bool ReconnectInfoShown(IBusiness* business) {
    if (business == nullptr) return true;
    KvDOMAIN::Cavel interval;
    if (business->GetCavel(kReconnTimeInterval, interval) == 0 &&
        std::atoi(interval.PrimaryValue) == -1) {
        return false;
    }
    KvDOMAIN::Cavel shown;
    if (business->GetCavel(kReconnVideoInfo, shown) != 0) return true;
    return std::strcmp(shown.PrimaryValue, "1") == 0;
}
}  // namespace Setting
