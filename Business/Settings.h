#pragma once
// The operator's settings by id, as GetCavel and SetCavel take them, each named after its key.

namespace Setting {
constexpr int kCaptureQuality = 0;
constexpr int kIsShowToolBar = 1;
constexpr int kResetPreview = 2;
constexpr int kViewMode = 3;
constexpr int kResolution = 4;
constexpr int kMaxPreview = 5;
constexpr int kDownloadFilePath = 6;
constexpr int kVideoFilePath = 7;
constexpr int kCaptureFilePath = 8;
// 9 is a second id of kIsUseSSL.
constexpr int kDevCfgFilePath = 10;
constexpr int kVideoExceptionWav = 11;
constexpr int kVideoLossWav = 12;
constexpr int kVMDWav = 13;
constexpr int kAlarmInputWav = 14;
constexpr int kAlarmDiskWav = 15;
constexpr int kDevExceptionWav = 16;
constexpr int kAlarmSwitchWav = 17;
constexpr int kAlarmOtherWav = 18;
constexpr int kSMTPServer = 19;
constexpr int kPort = 20;
constexpr int kUserName = 21;
constexpr int kPassword = 22;
constexpr int kSendAddr = 23;
constexpr int kRecAddr = 24;
constexpr int kIsUseSSL = 25;
constexpr int kReconnVideoInfo = 26;
constexpr int kReconnTimeInterval = 27;  // seconds; -1: no reconnecting
constexpr int kVideoWndFloatPTZ = 28;
constexpr int kFixedVideoFloatBar = 29;
constexpr int kFixedVideoMediaInfo = 30;
constexpr int kIsShowGPSInfo = 31;
constexpr int kIsVideoPlayTime = 32;
constexpr int kVideoPlayTimeInterval = 33;
constexpr int kIsCameraOnline = 34;
constexpr int kLogKeepTime = 35;
}  // namespace Setting
