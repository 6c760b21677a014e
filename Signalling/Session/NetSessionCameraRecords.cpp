// Camera lists and record searches, gathered in the timer table by the SN of their request,
// and the camera list this session sends to a peer that asked for it.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Common/Domain/CopyText.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CatalogConversions.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/BatchedAnswer.h"
#include "Signalling/Session/DeviceIdText.h"
#include "Signalling/Session/INetNotifier.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SokelLog.h"
#include "Signalling/Session/SokelTime.h"

namespace SOKEL_LIB {
namespace {

constexpr std::size_t kCamerasPerMessage = 100;
// Room made for an announced camera list at its first part; a peer's larger total is not
// trusted with memory in advance.
constexpr int kReservedCameras = 100000;
// Record types of a search: the mask's bits, or "none" (0) for an empty mask.
constexpr int kRecordTypeBits[] = {1, 2, 4};
constexpr int kRecordTypeNone = 0;

std::string SearchTime(const HLV_TIME& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

std::vector<int> RecordTypes(int typeMask) {
    if (typeMask == 0) return {kRecordTypeNone};
    std::vector<int> types;
    for (int bit : kRecordTypeBits) {
        if ((typeMask & bit) != 0) types.push_back(bit);
    }
    return types;
}

const BatchedAnswer::Texts kCameraTexts{nullptr, "Sokel：发送摄像机失败\n",
                                        "Sokel：发送摄像机失败\n"};
const BatchedAnswer::Texts kNoCameraTexts{nullptr, "Sokel：发送摄像机失败2\n",
                                          "Sokel：发送摄像机失败2\n"};

}  // namespace

long NetSessionImpl::QueryCamera() {
    if (GetState() != kOnline) return kErrNotDone;
    RequestHold hold = cameraSlot_.Hold();
    std::string cameraId = OwnCameraId();
    Exchange x = SendAndWait(hold, [this, &cameraId](int sn, std::string& xml) {
        DeviceDirInfoQueryCmd record;
        record.CmdType = kCmdCameraList;
        record.SN = sn;
        if (!SplitDeviceCode(cameraId.c_str(), record.DeviceID) ||
            !GetDeviceDirInfoQueryCmdXML(record, xml)) {
            return false;
        }
        // Before the send: the parts may come before the answer to the query does. A query
        // that then fails is reported by the timer thread all the same.
        StartCollection(sn, kTimerCamera, std::string());
        return true;
    });
    return x.Ok() ? x.sn : kErrNotDone;
}

void NetSessionImpl::CallbackCamera(int sn, int sumNum, std::vector<KvDOMAIN::Camera>& part) {
    std::vector<KvDOMAIN::Camera> complete;
    {
        std::lock_guard<std::mutex> guard(timerMutex_);
        auto entry = timerEntries_.find(sn);
        auto results = cameraResults_.find(sn);
        // Already reported, or never asked for.
        if (entry == timerEntries_.end() || entry->second.kind != kTimerCamera ||
            results == cameraResults_.end()) {
            return;
        }
        std::vector<KvDOMAIN::Camera>& gathered = results->second;
        if (gathered.empty() && sumNum > 0) {
            gathered.reserve(static_cast<std::size_t>(std::min(sumNum, kReservedCameras)));
        }
        gathered.insert(gathered.end(), std::make_move_iterator(part.begin()),
                        std::make_move_iterator(part.end()));
        if (static_cast<int>(gathered.size()) != sumNum) {
            entry->second.total = sumNum;
            entry->second.start = SokelTime::Now();
            return;
        }
        complete = std::move(gathered);
        timerEntries_.erase(entry);
        cameraResults_.erase(results);
    }
    if (INetNotifier* notifier = GetNotifier()) {
        DebugText("\r\nSokel--->回调摄像机数:%d,发送个数:%d\r\n", static_cast<int>(complete.size()),
                  sumNum);
        notifier->onQueryCameraR(this, sn, 0, complete);
    }
}

long NetSessionImpl::SearchRecordFileByTime(const char* deviceId, int searchTarget, HLV_TIME start,
                                            HLV_TIME end, int typeMask) {
    if (GetState() != kOnline) return kErrNotDone;
    // The device travels in a DeviceID of 20 characters: a longer one would name another.
    if (!FitsDeviceId(deviceId)) return kErrNotDone;
    RequestHold hold = recordSearchSlot_.Hold();
    std::string device = deviceId;
    ExchangeSpec spec;
    spec.sn = NextHandleSn();
    Exchange x = SendAndWait(hold, [&](int sn, std::string& xml) {
        RecordInfoQueryCmd record;
        record.SN = sn;
        CopyText(record.DeviceID, device);
        record.SearchTarget = searchTarget;
        record.HasStartTime = true;
        record.StartTime = SearchTime(start);
        record.HasEndTime = true;
        record.EndTime = SearchTime(end);
        record.HasSecrecy = true;
        record.Secrecy = 0;
        record.Type = RecordTypes(typeMask);
        record.HasType = !record.Type.empty();
        if (!GetRecordInfoQueryCmdXML(record, xml)) return false;
        StartCollection(sn, kTimerRecordSearch, device);
        return true;
    }, spec);
    return x.Ok() ? x.sn : kErrNotDone;
}

long NetSessionImpl::SendCamera(int sn, std::vector<KvDOMAIN::Camera>& cameras) {
    if (GetState() != kOnline) return kErrNotDone;
    BatchedAnswer answer(*this, cameraSlot_, sn);
    if (!GetSipSession()) return kErrNotDone;
    DeviceDirInfoResponseCmd record;
    record.CmdType = kCmdCameraList;
    record.SN = sn;
    record.SumNum = static_cast<int>(cameras.size());
    CopyText(record.DeviceID, OwnDeviceId());
    auto body = [&record](int, std::string& xml) {
        return GetDeviceDirInfoResponseCmdXML(record, xml);
    };
    if (cameras.empty()) {
        Exchange x = answer.Send(body, kNoCameraTexts);
        return x.outcome == Exchange::Outcome::kAnswered ? 0 : kErrNotDone;
    }
    bool sent = ForEachBatch(cameras, kCamerasPerMessage, [&](auto first, auto last) {
        record.DeviceList.clear();
        for (auto camera = first; camera != last; ++camera) {
            // The peer files each camera under its department.
            CopyText(camera->ParentID, camera->ParentGroupID);
            record.DeviceList.emplace_back();
            CameraToCatalogItem(*camera, record.DeviceList.back());
        }
        record.Num = static_cast<int>(record.DeviceList.size());
        Exchange x = answer.Send(body, kCameraTexts);
        return x.outcome != Exchange::Outcome::kSendFailed &&
               x.outcome != Exchange::Outcome::kStopping;
    });
    return sent ? answer.Result() : kErrNotDone;
}

}  // namespace SOKEL_LIB
