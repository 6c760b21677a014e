#pragma once
// What the floating choosers know of each tree item they placed: what it stands for and its id.
#include <string>

struct FloatItemData {
    static constexpr int kDepartment = 1;
    static constexpr int kCamera = 2;
    static constexpr int kCustomGroup = 3;

    int kind = 0;
    std::string id;
};
