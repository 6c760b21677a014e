// Lists answered in batches of MESSAGEs: device on/off states, assets and video walls. Each
// batch waits for its answer before the next goes, so one MESSAGE is in flight at a time.
#include <chrono>

#include "Common/Domain/CopyText.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/BatchedAnswer.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SokelLog.h"

namespace SOKEL_LIB {
namespace {

// These are upper bounds for one body: the last batch carries what is left, so 2500 device states
// go as 1000, 1000 and 500, and 250 assets as 100, 100 and 50.
constexpr std::size_t kDeviceStatesPerMessage = 1000;
constexpr std::size_t kAssetsPerMessage = 100;
constexpr std::size_t kWallsPerMessage = 100;
// The on/off notice keeps SN 0 in every MESSAGE.
constexpr int kDeviceStateSn = 0;

using Clock = std::chrono::steady_clock;

// The three texts stand in a fixed order, the same in each set here: the SIP call failed, the wait
// timed out, the status was not 200.
const BatchedAnswer::Texts kDeviceStateTexts{
    "\r\nSokel--->发送批量上下线数据,调用osip接口失败.\r\n",
    "\r\nSokel--->等待超时,发送批量上下线失败.\r\n",
    "\r\nSokel--->非200OK状态码,发送批量上下线失败.\r\n"};
const BatchedAnswer::Texts kAssetTexts{"\r\nSokel--->发送资产信息数据,调用osip接口失败.\r\n",
                                       "\r\nSokel--->等待超时,发送资产信息失败.\r\n",
                                       "\r\nSokel--->非200OK状态码,发送资产信息失败.\r\n"};
const BatchedAnswer::Texts kWallTexts{"\r\nSokel--->发送电视墙信息数据,调用osip接口失败.\r\n",
                                      "\r\nSokel--->等待超时,发送电视墙信息失败.\r\n",
                                      "\r\nSokel--->非200OK状态码,发送电视墙信息失败.\r\n"};

// The end of a transfer that could not go on: the SIP layer refused a MESSAGE, or the
// session stops.
long EndOf(Exchange::Outcome outcome) {
    // A timeout or a status other than 200 falls through to 0, so the callers go on with the next
    // batch and leave the verdict to answer.Result().
    if (outcome == Exchange::Outcome::kSendFailed) return kErrSendFailed;
    if (outcome == Exchange::Outcome::kStopping) return kErrStopping;
    return 0;
}

void Progress(const char* what, int items, int messages) {
    DebugText("\r\nSokel--->发送%s总数:%d,xml个数:%d.\r\n", what, items, messages);
}

// The asset and wall answers: an empty list is one MESSAGE with SumNum 0, a long one goes in
// batches of size; the progress text names what is sent, the items so far and the MESSAGEs.
template <typename Item, typename Fill>
long SendAnswerList(BatchedAnswer& answer, std::vector<Item>& items, std::size_t size,
                    const BodyBuilder& body, const BatchedAnswer::Texts& texts, const char* what,
                    Fill fill) {
    // The peer asked and must learn that there is nothing, so an empty list still goes out.
    // Filling from the empty range empties the record's list and sets its Num to 0.
    if (items.empty()) {
        fill(items.begin(), items.end());
        Exchange x = answer.Send(body, texts);
        if (long end = EndOf(x.outcome)) return end;
        if (x.Ok()) Progress(what, 0, answer.Sent());
        return answer.Result();
    }
    // The batch callback can only say "stop" by returning false; the reason leaves through end,
    // which it captures by reference.
    long end = 0;
    std::size_t done = 0;
    ForEachBatch(items, size, [&](auto first, auto last) {
        // The fill must come before Send: body builds its XML from the same record, by reference,
        // and would otherwise repeat the previous batch.
        fill(first, last);
        Exchange x = answer.Send(body, texts);
        end = EndOf(x.outcome);
        if (end != 0) return false;
        // Items count once their MESSAGE went out, even if it was not answered well. With 250
        // items and a timeout on the second batch, the progress lines show 100 and then 250.
        done += static_cast<std::size_t>(last - first);
        if (x.Ok()) Progress(what, static_cast<int>(done), answer.Sent());
        return true;
    });
    // A transfer cut short reports its own error; the collected result counts only when all
    // batches were tried.
    return end != 0 ? end : answer.Result();
}

}  // namespace

// Reuses one record for all batches and times the building of the XML apart from the whole
// transfer. Unlike the asset and wall answers, an empty list sends no MESSAGE and returns 0.
long NetSessionImpl::DeviceOnOffStatusNotify(std::vector<KvDOMAIN::DeviceOnOffStatus>& devices) {
    if (GetState() != kOnline) return kErrNotOnline;
    BatchedAnswer answer(*this, deviceOnOffSlot_, kDeviceStateSn);
    Clock::time_point start = Clock::now();
    long long buildMs = 0;
    // Stands before the empty check, so an empty list without a SIP session gives kErrNotDone and
    // not 0.
    if (!GetSipSession()) return kErrNotDone;
    if (devices.empty()) return 0;
    DeviceOnOffStatusNotifyCmd record;
    auto body = [&record, &buildMs](int, std::string& xml) {
        Clock::time_point built = Clock::now();
        if (!GetDeviceOnOffStatusNotifyCmdXML(record, xml)) return false;
        long long ms = MillisecondsSince(built);
        // Summed over the batches for the closing line. The XML is built while Send runs, so the
        // time logged for a single packet includes it.
        buildMs += ms;
        DebugText("\r\nSokel--->发送批量上下线XML长度:%d.组织XML耗时[毫秒]:%d\r\n",
                  static_cast<int>(xml.size()), static_cast<int>(ms));
        return true;
    };
    long end = 0;
    ForEachBatch(devices, kDeviceStatesPerMessage, [&](auto first, auto last) {
        record.DeviceList.assign(first, last);
        Clock::time_point sent = Clock::now();
        Exchange x = answer.Send(body, kDeviceStateTexts);
        // A refused MESSAGE or a stopping session ends the loop here, before the packet's time is
        // logged.
        end = EndOf(x.outcome);
        if (end != 0) return false;
        DebugText("\r\nSokel--->发送单个数据包耗时[毫秒]:%d\r\n",
                  static_cast<int>(MillisecondsSince(sent)));
        return true;
    });
    // The totals below would be wrong for a transfer that ended early, so they are skipped.
    if (end != 0) return end;
    // Both times are cut to whole seconds: 2999 ms shows as 2, and anything under a second as 0.
    DebugText("\r\nSokel--->组织XML总共耗时[秒]:%d,发送完批量设备上下线数据总共耗时[秒]:%d\r\n",
              static_cast<int>(buildMs / 1000), static_cast<int>(MillisecondsSince(start) / 1000));
    DebugText("\r\nSokel--->发送批量设备上下线总数:%d,xml个数:%d.\r\n",
              static_cast<int>(devices.size()), answer.Sent());
    return answer.Result();
}

// Answers a peer's asset query. The sn is that of the query and goes into each batch, so that the
// peer can tell which request the parts belong to.
long NetSessionImpl::SendAssetDir(int sn, std::vector<KvDOMAIN::AssetInfo>& assets) {
    if (GetState() != kOnline) return kErrNotOnline;
    BatchedAnswer answer(*this, assetSlot_, sn);
    if (!GetSipSession()) return kErrNotDone;
    AssetResponseCmd record;
    record.SN = sn;
    CopyText(record.DeviceID, OwnDeviceId());
    // SumNum is the size of the whole list and is set once, while Num is set for each batch: 250
    // assets give SumNum 250 with Num 100, 100 and 50.
    record.SumNum = static_cast<int>(assets.size());
    auto body = [&record](int, std::string& xml) { return GetAssetResponseCmdXML(record, xml); };
    return SendAnswerList(answer, assets, kAssetsPerMessage, body, kAssetTexts, "资产信息",
                          [&record](auto first, auto last) {
                              record.AssetList.assign(first, last);
                              record.Num = static_cast<int>(record.AssetList.size());
                          });
}

// Works as SendAssetDir does, with an error code and text added. They sit in the shared record, so
// each batch repeats them, and an empty list still delivers them in its single MESSAGE.
long NetSessionImpl::SendMonitorWall(int sn, std::vector<KvDOMAIN::MonitorWall>& walls,
                                     int errorCode, std::string errorInfo) {
    if (GetState() != kOnline) return kErrNotOnline;
    BatchedAnswer answer(*this, monitorWallSlot_, sn);
    if (!GetSipSession()) return kErrNotDone;
    MonitorWallResponseCmd record;
    record.SN = sn;
    CopyText(record.DeviceID, OwnDeviceId());
    record.SumNum = static_cast<int>(walls.size());
    record.ErrorCode = errorCode;
    record.ErrorInfo = std::move(errorInfo);
    auto body = [&record](int, std::string& xml) {
        return GetMonitorWallResponseCmdXML(record, xml);
    };
    return SendAnswerList(answer, walls, kWallsPerMessage, body, kWallTexts, "电视墙信息",
                          [&record](auto first, auto last) {
                              record.MonitorWallList.assign(first, last);
                              record.Num = static_cast<int>(record.MonitorWallList.size());
                          });
}

}  // namespace SOKEL_LIB
