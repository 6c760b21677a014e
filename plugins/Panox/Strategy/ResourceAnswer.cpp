/*
 * Picks the tip by resource kind first and by result second; result 0 and a kind without a case
 * give an empty tip whose show is false.
 */
#include "plugins/Panox/Strategy/ResourceAnswer.h"

namespace panox {
namespace {

constexpr int kNoRight = -1201;
constexpr int kNotLoggedIn = -1202;
constexpr int kLinkLost = -1203;
constexpr int kDataLost = -1002;
constexpr int kNoStrategies = -211;

ResourceAnswerTip Tip(const std::string& text, bool queryAgain = false) {
    return ResourceAnswerTip{true, text, queryAgain};
}

}  // namespace

ResourceAnswerTip TipForResourceAnswer(int kind, int result, const std::string& text) {
    if (result == 0) return {};
    // The wall query alone speaks for these three: kind 13 with -1202 shows the caller's text and
    // sets queryAgain, while kinds 9 and 10 with -1202 show nothing, so one lost login does not
    // raise three tips.
    const bool session = result == kNoRight || result == kNotLoggedIn || result == kLinkLost;
    switch (kind) {
        case kMonitorWallResource:
            if (result == kNoRight) return Tip(text);
            if (result == kNotLoggedIn || result == kLinkLost) return Tip(text, true);
            if (result == kDataLost) return Tip("获取电视墙资源数据丢失");
            return Tip("获取电视墙资源失败");
        case kDecStrategyResource:
            if (session) return {};
            if (result == kNoStrategies) return Tip("解码策略资源为空");
            if (result == kDataLost) return Tip("获取解码策略资源数据丢失");
            return Tip("获取解码策略资源失败");
        case kDecOutChannResource:
            if (session) return {};
            if (result == kDataLost) return Tip("获取解码输出通道源数据丢失");
            return Tip("获取解码输出通道资源失败");
        default:
            return {};
    }
}

}  // namespace panox
