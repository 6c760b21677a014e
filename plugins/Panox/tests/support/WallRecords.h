#pragma once
// The business records the wall tests build their walls from.
#include <cstddef>
#include <cstdio>
#include <string>

#include "Business/tests/support/FakeBusiness.h"

namespace panox_test {

template <size_t N>
void Copy(char (&to)[N], const std::string& from) {
    std::snprintf(to, N, "%s", from.c_str());
}

// The command centre's wall `id`: cols x rows monitors on a canvas of width x length.
inline KvDOMAIN::MonitorWall WallRecord(const char* id, int width, int length, int cols, int rows) {
    KvDOMAIN::MonitorWall wall;
    Copy(wall.MonitorWallID, id);
    wall.MonitorWallName = "指挥中心大屏";
    wall.MonitorWallWidth = width;
    wall.MonitorWallLength = length;
    wall.MonitorWallXScreenNum = cols;
    wall.MonitorWallYScreenNum = rows;
    return wall;
}

}  // namespace panox_test
