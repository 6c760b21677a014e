// PTZ commands and device-status notices.
#include <cstring>

#include "Common/Domain/CopyText.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/DeviceIdText.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SokelLog.h"

namespace SOKEL_LIB {
namespace {

// The camera's PTZ address in every command of this client.
constexpr int kPtzAddress = 77;
constexpr int kPtzControlPriority = 1;
constexpr int kCmdAddCruisePoint = 22;
constexpr int kCmdDeleteCruisePoint = 25;

bool WasAnswered(const Exchange& x) {
    return x.outcome == Exchange::Outcome::kRefused || x.outcome == Exchange::Outcome::kNoAnswer;
}

}  // namespace

long NetSessionImpl::SendPTZCommand(int sn, const char* cameraId, int command, int speed, int group,
                                    int preset) {
    if (GetState() != kOnline || !FitsDeviceId(cameraId)) return kErrNotDone;
    RequestHold hold = ptzSlot_.Hold();
    ExchangeSpec spec;
    spec.sn = sn;
    Exchange x = SendAndWait(
        hold,
        [&](int number, std::string& xml) {
            PTZControlCmd record;
            record.SN = number;
            CopyText(record.DeviceID, cameraId);
            record.PTZAddress = kPtzAddress;
            record.Command = command;
            record.Speed = speed;
            record.GroupNo = group;
            record.PresetNo = preset;
            record.ControlPriority = kPtzControlPriority;
            return GetPTZControlCmdXML(record, xml);
        },
        spec);
    if (x.Ok()) return x.sn;
    if (WasAnswered(x)) OutputDebugStringA("\r\nSokel--->发送云台操作失败.\r\n");
    return kErrNotDone;
}

long NetSessionImpl::PTZControl(const char* cameraId, int command, int speed) {
    DebugText("\r\nSokel--->云台控制命令:%d,速度:%d.\r\n", command, speed);
    return SendPTZCommand(NextSn(), cameraId, command, speed, 0, 0);
}

long NetSessionImpl::PTZPreset(const char* cameraId, int command, int preset) {
    return SendPTZCommand(NextSn(), cameraId, command, 0, 0, preset);
}

// A tour point's add and delete (0x84, 0x85) carry the point's preset where the others carry
// a speed; as a speed the codec would drop it and the device would get preset 0.
long NetSessionImpl::PTZCruise(const char* cameraId, int command, int group, int speed) {
    if (command == kCmdAddCruisePoint || command == kCmdDeleteCruisePoint)
        return SendPTZCommand(NextSn(), cameraId, command, 0, group, speed);
    return SendPTZCommand(NextSn(), cameraId, command, speed, group, 0);
}

// The track number travels as the command's group number.
long NetSessionImpl::PTZTrack(const char* cameraId, int command, int track) {
    return SendPTZCommand(NextSn(), cameraId, command, 0, track, 0);
}

long NetSessionImpl::PTZScan(const char* cameraId, int command, int group, int speed) {
    return PTZCruise(cameraId, command, group, speed);
}

// The answer is told from a keepalive's by the device id's type code (the notice handler).
long NetSessionImpl::NotifyDeviceStatus(const char* deviceId, bool online) {
    if (GetState() != kOnline || !FitsDeviceId(deviceId)) return kErrNotDone;
    OutputDebugStringA("\r\nSokel--->设备状态通知.\r\n");
    RequestHold hold = deviceStatusNoticeSlot_.Hold();
    Exchange x = SendAndWait(hold, [&](int sn, std::string& xml) {
        KeepAliveNotifyCmd record;
        record.SN = sn;
        CopyText(record.DeviceID, deviceId);
        record.Status = online ? 1 : 0;
        return GetKeepAliveNotifyCmdXML(record, xml);
    });
    if (x.Ok()) return 0;
    if (WasAnswered(x)) OutputDebugStringA("Sokel--->设备状态通知失败.\r\n");
    return kErrNotDone;
}

}  // namespace SOKEL_LIB
