#pragma once
// Every Parse entry of the facade behind one signature, for the fuzzer and its seeds: the
// entry reads the body into a fresh record and, when it accepts it, writes that record again
// and reads the text it wrote.
#include <string>

#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Codec/tests/SampleRecords.h"

namespace codecfuzz {

// What one run of an entry found.
enum class Outcome { kRefused, kStable, kUnstable };

struct ParseEntry {
    const char* name;
    Outcome (*run)(const std::string& body);
    // Seeds: the body of a record at its defaults, and of the tests' sample record.
    std::string (*defaultBody)();
    std::string (*sampleBody)();
};

// Writing a record read from any body and reading the text again must settle at once: the
// second text written is a fixed point. (The first may differ: a value without a text of its
// own, such as CmdType -1, is written empty and read back as the default.)
template <typename Record, typename Text>
Outcome Run(bool (*parse)(Record&, Text), bool (*get)(const Record&, std::string&),
            const std::string& body) {
    Record record;
    if (!parse(record, body)) return Outcome::kRefused;
    std::string text;
    for (int round = 0; round < 2; ++round) {
        if (!get(record, text)) return Outcome::kUnstable;
        Record again;
        // A class with required names refuses a text whose required value was written empty.
        if (!parse(again, text)) return Outcome::kStable;
        record = again;
    }
    std::string last;
    if (!get(record, last)) return Outcome::kUnstable;
    return last == text ? Outcome::kStable : Outcome::kUnstable;
}

template <typename Record>
std::string DefaultBody(bool (*get)(const Record&, std::string&)) {
    std::string xml;
    get(Record(), xml);
    return xml;
}

template <typename Record>
std::string SampleBody(bool (*get)(const Record&, std::string&)) {
    std::string xml;
    get(samples::Filled<Record>(), xml);
    return xml;
}

// clang-format off
#define KV_FUZZ_ENTRY(Class)                                                                   \
    ParseEntry{#Class,                                                                         \
               [](const std::string& body) { return Run(Parse##Class, Get##Class, body); },    \
               [] { return DefaultBody(Get##Class); },                                         \
               [] { return SampleBody(Get##Class); }}
// clang-format on

inline const ParseEntry kParseEntries[] = {
    KV_FUZZ_ENTRY(KeepAliveNotifyCmdXML),
    KV_FUZZ_ENTRY(UserIDInfoQueryCmdXML),
    KV_FUZZ_ENTRY(ClientUserReLoginNotifyCmdXML),
    KV_FUZZ_ENTRY(ServiceImplAddrInfoQuestCmdXML),
    KV_FUZZ_ENTRY(EmergencyRequestCmdXML),
    KV_FUZZ_ENTRY(CommonResponseCmdXML),
    KV_FUZZ_ENTRY(LockStreamNotifyCmdXML),
    KV_FUZZ_ENTRY(MessageSubscribeCmdXML),
    KV_FUZZ_ENTRY(RecordTriggerInfoNotifyCmdXML),
    KV_FUZZ_ENTRY(RecordInfoQueryCmdXML),
    KV_FUZZ_ENTRY(RecordMarkOperationCmdXML),
    KV_FUZZ_ENTRY(SceneCameraOperateCmdXML),
    KV_FUZZ_ENTRY(CustomGroupCameraOperateCmdXML),
    KV_FUZZ_ENTRY(DeviceDirInfoQueryCmdXML),
    KV_FUZZ_ENTRY(DeviceInfoSyncQueryCmdXML),
    KV_FUZZ_ENTRY(DeviceInfoSyncResponseCmdXML),
    KV_FUZZ_ENTRY(MonitorWallResponseCmdXML),
    KV_FUZZ_ENTRY(CustomGroupResponseCmdXML),
    KV_FUZZ_ENTRY(AssetResponseCmdXML),
    KV_FUZZ_ENTRY(PrivilegeResponseCmdXML),
    KV_FUZZ_ENTRY(DecStrategyOperationCmdXML),
    KV_FUZZ_ENTRY(AddSpecDecOutTourCmdXML),
    KV_FUZZ_ENTRY(DeviceDirInfoResponseCmdXML),
    KV_FUZZ_ENTRY(UserIDInfoResponseCmdXML),
    KV_FUZZ_ENTRY(CustomGroupTempResponseCmdXML),
    KV_FUZZ_ENTRY(DecoderOutChannResponseCmdXML),
    KV_FUZZ_ENTRY(RecordMarkResponseCmdXML),
    KV_FUZZ_ENTRY(SceneOperateCmdXML),
    KV_FUZZ_ENTRY(EmergencyResponseCmdXML),
    KV_FUZZ_ENTRY(ChangePWRequestCmdXML),
    KV_FUZZ_ENTRY(DeviceOnOffStatusNotifyCmdXML),
    KV_FUZZ_ENTRY(ClientTriggerInfoNotifyCmdXML),
    KV_FUZZ_ENTRY(VodAlarmInfoNotifyCmdXML),
    KV_FUZZ_ENTRY(MediaStatusNotifyCmdXML),
    KV_FUZZ_ENTRY(ForceUserOfflineNotifyCmdXML),
    KV_FUZZ_ENTRY(CommonNotifyCmdXML),
    KV_FUZZ_ENTRY(CommonSubscribeCmdXml),
    KV_FUZZ_ENTRY(SpecDecDisTourListOperationCmdXML),
    KV_FUZZ_ENTRY(DecoderStrategyControlCmdXML),
    KV_FUZZ_ENTRY(AddSpecDecDisTourListCmdXML),
    KV_FUZZ_ENTRY(DecoderStrategyIsRunningNotifyCmdXML),
    KV_FUZZ_ENTRY(ReplaceSpecDecDisTourListCmdXML),
    KV_FUZZ_ENTRY(DecoderStrategyResponseCmdXML),
    KV_FUZZ_ENTRY(DecoderStrategyOperationCmdXML),
    KV_FUZZ_ENTRY(AddDecStrategyCmdXML),
    KV_FUZZ_ENTRY(DecoderStrategyNotifyCmdXML),
    KV_FUZZ_ENTRY(SpecDecOutTourOperationCmdXML),
    KV_FUZZ_ENTRY(ReplaceSpecDecDisTourListByIDCmdXML),
    KV_FUZZ_ENTRY(SpecDecDisStrategyAutoDecCmdXML),
    KV_FUZZ_ENTRY(UpdateDecOutStrategyPosCmdXML),
    KV_FUZZ_ENTRY(DecoderStrategyRunSynNotifyCmdXML),
    KV_FUZZ_ENTRY(RecordInfoResponseCmdXML),
    KV_FUZZ_ENTRY(RecordMarkQueryCmdXML),
    KV_FUZZ_ENTRY(CustomGroupOperateCmdXML),
    KV_FUZZ_ENTRY(SceneResponseCmdXML),
    KV_FUZZ_ENTRY(CustomGroupTempCatalogResponseCmdXML),
    KV_FUZZ_ENTRY(PTZControlCmdXML),
    KV_FUZZ_ENTRY(DataUpdateNotifyCmdXML),
    KV_FUZZ_ENTRY(ServiceImplStatusNotifyCmdXML),
    KV_FUZZ_ENTRY(GrabDeviceNotifyCmdXML),
    KV_FUZZ_ENTRY(UpdateRTStreamLevelNotifyCmdXML),
    KV_FUZZ_ENTRY(CommonMsgNotifyCmdXML),
    KV_FUZZ_ENTRY(NotifyGPSInfoCmdXML),
    KV_FUZZ_ENTRY(CommonQueryCmdXML),
    KV_FUZZ_ENTRY(InfoQueryCmdXML),
    KV_FUZZ_ENTRY(WebServiceImplInfoResponseCmdXML),
    KV_FUZZ_ENTRY(ServiceImplAddrInfoResponseCmdXML),
    KV_FUZZ_ENTRY(LockStreamCmdXML),
    KV_FUZZ_ENTRY(ChangePWResponseCmdXML),
    KV_FUZZ_ENTRY(ResponseStatusCmdXML),
};

#undef KV_FUZZ_ENTRY

constexpr size_t kParseEntryCount = sizeof(kParseEntries) / sizeof(kParseEntries[0]);
static_assert(kParseEntryCount == 70, "every Parse entry of the facade");

}  // namespace codecfuzz
