#pragma once
// The business records the wall tests build their walls from.
#include <string>

#include "Business/tests/support/FakeBusiness.h"
#include "Common/Domain/CopyText.h"

namespace panox_test {

// The command centre's wall `id`: cols x rows monitors on a canvas of width x length.
inline KvDOMAIN::MonitorWall WallRecord(const char* id, int width, int length, int cols, int rows) {
    KvDOMAIN::MonitorWall wall;
    CopyText(wall.MonitorWallID, id);
    wall.MonitorWallName = "指挥中心大屏";
    wall.MonitorWallWidth = width;
    wall.MonitorWallLength = length;
    wall.MonitorWallXScreenNum = cols;
    wall.MonitorWallYScreenNum = rows;
    return wall;
}

}  // namespace panox_test
