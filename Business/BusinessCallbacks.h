#pragma once
// The plain callbacks window code registers with the business library. Each gets the user
// value it was registered with as its last argument and runs on a thread of the net interface:
// copy what is needed and post it to the window.
#include <string>
#include <vector>

#include "Common/Domain/NoticeRecords.h"
#include "Common/Domain/RecordingRecords.h"
#include "Common/Domain/WallRecords.h"

typedef long (*CommonMsgCallback)(int type, std::string& text, void* user);
// Kinds: 1 departments, 2 cameras, 3 scenes, 4 custom groups, 8 resource privileges,
// 11 assets, 12 user identifier, 14 client privileges.
typedef long (*SrcReceiveResCallback)(int kind, int result, void* user);
// Kinds: 1 the platform link, 11 the alarm-service link, -1 any other link.
typedef long (*ExceptionCallback)(int kind, int code, void* user);
// Real play, playback, download, comparer download and talkback states.
typedef long (*ChannelStatusCallback)(long handle, int status, void* user);
typedef long (*RealPlayGrabCallback)(KvDOMAIN::GrabDeviceInfo& info, void* user);
typedef void (*YUVCallback)(long handle, const char* data, unsigned int length, long width,
                            long height, void* user);
typedef long (*RecordDownloadDataCallback)(long handle, unsigned long kind, unsigned char* data,
                                           unsigned long length, void* user);
typedef long (*RecordInfoCallback)(const char* cameraId, int request, int value, int total,
                                   std::vector<KvDOMAIN::RecordInfo>& rows, void* user);
typedef long (*RecordMarkCallback)(const char* cameraId, int request, int value, int total,
                                   std::vector<KvDOMAIN::RecordMark>& rows, void* user);
typedef long (*AlarmNotifyCallback)(int code, KvDOMAIN::ClientTriggerInfo& info, void* user);
typedef long (*GPSInfoCallback)(std::string first, std::string second, void* user);
typedef long (*DecStrategySynNotifyCallback)(int first, int second,
                                             std::vector<KvDOMAIN::DecStrategySyncInfo>& list,
                                             void* user);
typedef long (*DecOnWallServerStatusCallback)(int status, void* user);
typedef long (*ClientUserReLoginCallback)(KvDOMAIN::ClientUserReLoginInfo info, void* user);
typedef long (*ForceUserOfflineCallback)(int minutes, int reason, void* user);
typedef long (*DataUpdateNotifyCallback)(int module, int operation, int dataType, void* user);
typedef long (*EmergencyCallback)(const char* cameraId, int state, void* user);
// Kinds: 9 decoder output channels, 10 decoding strategies, 13 monitor walls.
typedef long (*MonitorWallResUsageCallback)(int kind, int result, std::string& text, void* user);
