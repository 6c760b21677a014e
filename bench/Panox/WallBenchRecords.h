#pragma once
// The records both wall benchmarks start from: a square wall of 1920 x 1080 with one decoder
// output channel per monitor, and a strategy whose outputs each fill one monitor.
#include <cstddef>
#include <cstdio>
#include <string>

#include "Business/tests/support/FakeBusiness.h"

namespace panox_bench_records {

template <size_t N>
void Copy(char (&to)[N], const std::string& from) {
    std::snprintf(to, N, "%s", from.c_str());
}

// Wall "wall-1" of side x side monitors; channel "chan-<o>" is monitor o, row by row.
inline void AddWall(FakeBusiness& business, int side) {
    KvDOMAIN::MonitorWall wall;
    Copy(wall.MonitorWallID, "wall-1");
    wall.MonitorWallWidth = 1920;
    wall.MonitorWallLength = 1080;
    wall.MonitorWallXScreenNum = side;
    wall.MonitorWallYScreenNum = side;
    business.MonitorWalls = {wall};
    for (int o = 1; o <= side * side; ++o) {
        KvDOMAIN::DecOutChann c;
        Copy(c.DecOutChannID, "chan-" + std::to_string(o));
        c.MonitorWallID = "wall-1";
        c.WallInnerIndex = o;
        business.DecOutChanns.push_back(c);
    }
}

// Strategy "strategy-big" on "wall-1", without outputs.
inline KvDOMAIN::DecStrategy WallStrategy() {
    KvDOMAIN::DecStrategy s;
    Copy(s.DecStrategyID, "strategy-big");
    s.MonitorWallID = "wall-1";
    s.MonitorWidth = 1920;
    s.MonitorHight = 1080;
    return s;
}

// Output `id` on channel "chan-<o>", filling monitor o of the side x side wall; no tours.
inline KvDOMAIN::DecOutStrategy MonitorOutput(int o, int side, const std::string& id) {
    KvDOMAIN::DecOutStrategy out;
    Copy(out.DecOutStrategyID, id);
    Copy(out.DecOutChannID, "chan-" + std::to_string(o));
    out.MonitorLeft = ((o - 1) % side) * 1920 / side;
    out.MonitorTop = ((o - 1) / side) * 1080 / side;
    out.MonitorWidth = 1920 / side;
    out.MonitorHight = 1080 / side;
    return out;
}

}  // namespace panox_bench_records
