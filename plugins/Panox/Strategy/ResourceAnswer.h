#pragma once
// What the tree shows when the platform answers a resource query with a failure: the tip's
// text by resource kind and result, and whether the next show asks again.
#include <string>

namespace panox {

constexpr int kDecOutChannResource = 9;
constexpr int kDecStrategyResource = 10;
constexpr int kMonitorWallResource = 13;

struct ResourceAnswerTip {
    bool show = false;
    std::string text;
    bool queryAgain = false;
};

ResourceAnswerTip TipForResourceAnswer(int kind, int result, const std::string& text);

}  // namespace panox
