#pragma once
// The strategy tree's image strip: each item shows a pair, its normal image at the even index
// named here and its selected one right after.

namespace panox {

constexpr int kWallImage = 0;
constexpr int kStrategyIdleImage = 4;
constexpr int kStrategyRunningImage = 6;
constexpr int kOutputIdleImage = 8;
constexpr int kOutputRunningImage = 12;
constexpr int kScreenIdleImage = 14;
constexpr int kScreenRunningImage = 16;
constexpr int kWindowIdleImage = 18;
constexpr int kWindowRunningImage = 20;
constexpr int kCameraOnlineImage = 22;  // idle
constexpr int kCameraOfflineImage = 24;
constexpr int kCameraOnlineRunningImage = 26;
constexpr int kWindowAutoIdleImage = 28;
constexpr int kWindowAutoRunningImage = 30;

}  // namespace panox
