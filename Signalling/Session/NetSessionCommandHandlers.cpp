// Handlers of the peer's commands: "Query", "Control" and "Subscribe" bodies.
#include <optional>

#include "Common/Technic/TimeText.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/HandlerPattern.h"
#include "Signalling/Session/LoggedBody.h"
#include "Signalling/Session/SokelLog.h"

namespace SOKEL_LIB {
namespace {

// The record-type mask of a record search: the values 1, 2 and 4 are its bits.
int RecordTypeMask(const std::vector<int>& types) {
    // The list 1, 4 gives 5. An empty list, or one holding just 0, gives 0, which is also the mask
    // that RecordTypes turns back into the single type 0.
    int mask = 0;
    for (int type : types) {
        // Compares whole values and does not test bits: a type 3 is ignored and not read as 1 and
        // 2 together. A repeated type changes nothing.
        if (type == 1 || type == 2 || type == 4) mask |= type;
    }
    return mask;
}

// A mark query's time: none for an empty text, zero for one that does not read.
std::optional<HLV_TIME> MarkTime(const std::string& text) {
    // No time and an unreadable time stay apart: the first reaches the notifier as a null pointer,
    // the second as a pointer to a zeroed time.
    if (text.empty()) return std::nullopt;
    HLV_TIME time;
    // Whatever the parser left in time is discarded, so a half-read value cannot pass for a real
    // one.
    if (!ParseTimeText(text, time)) time = HLV_TIME();
    return time;
}

// The pointer leads into the optional itself, so the optional must outlive its use. Taking a
// non-const reference keeps a temporary from being passed.
HLV_TIME* PointerTo(std::optional<HLV_TIME>& time) { return time ? &*time : nullptr; }

}  // namespace

// The pattern for the handlers below: HandleMessage gets the slot that waits for the code in
// answer mode, the rule for answering the peer, the parser and the call that hands the parsed
// record to the notifier. The SN passed on is the one SendCamera needs, so that its parts carry
// the number of the query.
int NetSessionImpl::OnQueryCameraList(SipSession* sip, int mode, int tid, std::string body,
                                      int code) {
    return HandleMessage<DeviceDirInfoQueryCmd>(
        *this, sip, mode, tid, body, code, &cameraSlot_, AnswerRule::kAlways,
        ParseDeviceDirInfoQueryCmdXML,
        [this](INetNotifier& n, DeviceDirInfoQueryCmd& r) { n.onQueryCamera(this, r.SN); });
}

// The subtype goes ahead of the SN here, while most of the other query callbacks take the SN right
// after the session.
int NetSessionImpl::OnQueryPrivilegeCatalog(SipSession* sip, int mode, int tid, std::string body,
                                            int code) {
    return HandleMessage<InfoQueryCmd>(
        *this, sip, mode, tid, body, code, &privilegeSlot_, AnswerRule::kAlways,
        ParseInfoQueryCmdXML,
        [this](INetNotifier& n, InfoQueryCmd& r) { n.onQueryPurview(this, r.SubType, r.SN); });
}

// InfoQueryCmd serves several catalogue queries with one parser. What tells them apart is the slot
// and the notifier method, so both must be changed together.
int NetSessionImpl::OnQueryCustomGroupCatalog(SipSession* sip, int mode, int tid, std::string body,
                                              int code) {
    return HandleMessage<InfoQueryCmd>(
        *this, sip, mode, tid, body, code, &customGroupSlot_, AnswerRule::kAlways,
        ParseInfoQueryCmdXML,
        [this](INetNotifier& n, InfoQueryCmd& r) { n.onQueryCustomGroupDir(this, r.SN); });
}

// Asks for the directory of templates, so the SN is enough; the content query below also needs a
// DeviceID.
int NetSessionImpl::OnQueryCustomGroupTempCatalog(SipSession* sip, int mode, int tid,
                                                  std::string body, int code) {
    return HandleMessage<InfoQueryCmd>(
        *this, sip, mode, tid, body, code, &templateCatalogSlot_, AnswerRule::kAlways,
        ParseInfoQueryCmdXML,
        [this](INetNotifier& n, InfoQueryCmd& r) { n.onQueryCustomGroupTemplateDir(this, r.SN); });
}

// Passes the DeviceID of the query ahead of the SN, as it concerns one entry and not the whole
// directory.
int NetSessionImpl::OnQueryCustomGroupTemp(SipSession* sip, int mode, int tid, std::string body,
                                           int code) {
    return HandleMessage<InfoQueryCmd>(*this, sip, mode, tid, body, code, &templateContentSlot_,
                                       AnswerRule::kAlways, ParseInfoQueryCmdXML,
                                       [this](INetNotifier& n, InfoQueryCmd& r) {
                                           n.onQueryCustomGroupTemp(this, r.DeviceID, r.SN);
                                       });
}

// The slot is the same one that OnResponseSceneCatalog answers, so the query and the parts sent
// back for it share their wait.
int NetSessionImpl::OnQuerySceneCatalog(SipSession* sip, int mode, int tid, std::string body,
                                        int code) {
    return HandleMessage<InfoQueryCmd>(
        *this, sip, mode, tid, body, code, &sceneSlot_, AnswerRule::kAlways, ParseInfoQueryCmdXML,
        [this](INetNotifier& n, InfoQueryCmd& r) { n.onQuerySceneDir(this, r.SN); });
}

// The SN given to the notifier is what SendAssetDir expects as its sn. With another number the
// peer could not match the batches to its query.
int NetSessionImpl::OnQueryAssetCatalog(SipSession* sip, int mode, int tid, std::string body,
                                        int code) {
    return HandleMessage<InfoQueryCmd>(
        *this, sip, mode, tid, body, code, &assetSlot_, AnswerRule::kAlways, ParseInfoQueryCmdXML,
        [this](INetNotifier& n, InfoQueryCmd& r) { n.onQueryAssetDir(this, r.SN); });
}

// SendMonitorWall completes this exchange: it takes the same SN, and can return an error code and
// text if the walls cannot be listed.
int NetSessionImpl::OnQueryMonitorWallList(SipSession* sip, int mode, int tid, std::string body,
                                           int code) {
    return HandleMessage<InfoQueryCmd>(
        *this, sip, mode, tid, body, code, &monitorWallSlot_, AnswerRule::kAlways,
        ParseInfoQueryCmdXML,
        [this](INetNotifier& n, InfoQueryCmd& r) { n.onQueryMonitorWall(this, r.SN); });
}

// Uses a slot named for the query, and passes on the DeviceID since the status of one device is
// asked for.
int NetSessionImpl::OnQueryDeviceStatus(SipSession* sip, int mode, int tid, std::string body,
                                        int code) {
    return HandleMessage<InfoQueryCmd>(*this, sip, mode, tid, body, code, &deviceStatusQuerySlot_,
                                       AnswerRule::kAlways, ParseInfoQueryCmdXML,
                                       [this](INetNotifier& n, InfoQueryCmd& r) {
                                           n.onQueryDeviceStatus(this, r.DeviceID, r.SN);
                                       });
}

// The receiving side of SearchRecordFileByTime: times come as text and types as a list, and both
// are turned back into the time structures and the mask which that method started from.
int NetSessionImpl::OnQueryRecordInfo(SipSession* sip, int mode, int tid, std::string body,
                                      int code) {
    return HandleMessage<RecordInfoQueryCmd>(
        *this, sip, mode, tid, body, code, &recordSearchSlot_, AnswerRule::kAlways,
        ParseRecordInfoQueryCmdXML, [this](INetNotifier& n, RecordInfoQueryCmd& r) {
            HLV_TIME start;
            HLV_TIME end;
            // A search needs both ends of its range. If either text does not read, the notifier is
            // not called, unlike a mark query, where missing or unreadable times are passed on.
            if (!ParseTimeText(r.StartTime, start) || !ParseTimeText(r.EndTime, end)) return;
            // RecordTypeMask undoes RecordTypes: a mask of 5 travels as the types 1 and 4 and
            // arrives as 5 again.
            n.onSearchRecordFileByTime(this, r.DeviceID, r.SearchTarget, r.SN, start, end,
                                       RecordTypeMask(r.Type));
        });
}

// Shares record type and parser with the camera list query. CmdType is not looked at in this
// callback, so the choice between the two is already made when this handler is called.
int NetSessionImpl::OnQueryDepartmentList(SipSession* sip, int mode, int tid, std::string body,
                                          int code) {
    return HandleMessage<DeviceDirInfoQueryCmd>(
        *this, sip, mode, tid, body, code, &departmentSlot_, AnswerRule::kAlways,
        ParseDeviceDirInfoQueryCmdXML,
        [this](INetNotifier& n, DeviceDirInfoQueryCmd& r) { n.onQueryDepartment(this, r.SN); });
}

// Has a record type and parser of its own, but hands on no more than the SN; the slot is the one
// OnResponseUserIDInfo answers.
int NetSessionImpl::OnQueryUserIDInfo(SipSession* sip, int mode, int tid, std::string body,
                                      int code) {
    return HandleMessage<UserIDInfoQueryCmd>(
        *this, sip, mode, tid, body, code, &userInfoSlot_, AnswerRule::kAlways,
        ParseUserIDInfoQueryCmdXML,
        [this](INetNotifier& n, UserIDInfoQueryCmd& r) { n.onQueryUserIDInfo(this, r.SN); });
}

// Another query in the DeviceDirInfoQueryCmd form; the DeviceID in the record is not passed on.
int NetSessionImpl::OnQueryDecOutChannCatalog(SipSession* sip, int mode, int tid, std::string body,
                                              int code) {
    return HandleMessage<DeviceDirInfoQueryCmd>(
        *this, sip, mode, tid, body, code, &decOutChannSlot_, AnswerRule::kAlways,
        ParseDeviceDirInfoQueryCmdXML,
        [this](INetNotifier& n, DeviceDirInfoQueryCmd& r) { n.onQueryDecOutChann(this, r.SN); });
}

// The catalogue of strategies has its own slot, apart from strategyControlSlot_, which is used for
// switching a strategy on or off.
int NetSessionImpl::OnQueryDecStrategyCatalog(SipSession* sip, int mode, int tid, std::string body,
                                              int code) {
    return HandleMessage<DeviceDirInfoQueryCmd>(
        *this, sip, mode, tid, body, code, &strategyCatalogSlot_, AnswerRule::kAlways,
        ParseDeviceDirInfoQueryCmdXML,
        [this](INetNotifier& n, DeviceDirInfoQueryCmd& r) { n.onQueryDecStrategy(this, r.SN); });
}

// Either end of the time range may be left out, which the notifier sees as a null pointer, so an
// implementation must check both before use.
int NetSessionImpl::OnQueryRecordMark(SipSession* sip, int mode, int tid, std::string body,
                                      int code) {
    return HandleMessage<RecordMarkQueryCmd>(
        *this, sip, mode, tid, body, code, &recordMarkSlot_, AnswerRule::kAlways,
        ParseRecordMarkQueryCmdXML, [this](INetNotifier& n, RecordMarkQueryCmd& r) {
            // The two optionals are named locals because the notifier receives pointers into them.
            // They end with this callback, so a notifier that needs the times later has to copy
            // them.
            std::optional<HLV_TIME> start = MarkTime(r.StartTime);
            std::optional<HLV_TIME> end = MarkTime(r.EndTime);
            n.onQueryRecordMark(this, r.SN, r.DeviceID, PointerTo(start), PointerTo(end));
        });
}

// ServiceImplType is handed on as parsed; which types are supported is for the notifier to decide.
int NetSessionImpl::OnQueryServiceImplAddrInfo(SipSession* sip, int mode, int tid, std::string body,
                                               int code) {
    return HandleMessage<ServiceImplAddrInfoQuestCmd>(
        *this, sip, mode, tid, body, code, &serviceAddrSlot_, AnswerRule::kAlways,
        ParseServiceImplAddrInfoQuestCmdXML,
        [this](INetNotifier& n, ServiceImplAddrInfoQuestCmd& r) {
            n.onQuerySvrAddrInfo(this, r.SN, r.ServiceImplType);
        });
}

// Seconds and Enable go through without a range check, so limits on the duration belong in the
// notifier.
int NetSessionImpl::OnQueryEmergencyRequest(SipSession* sip, int mode, int tid, std::string body,
                                            int code) {
    return HandleMessage<EmergencyRequestCmd>(
        *this, sip, mode, tid, body, code, &emergencyRequestSlot_, AnswerRule::kAlways,
        ParseEmergencyRequestCmdXML, [this](INetNotifier& n, EmergencyRequestCmd& r) {
            n.onEmergencyRequest(this, r.SN, r.DeviceID, r.Seconds, r.Enable);
        });
}

// The notifier gets a pointer into the record's string, valid during the call; an implementation
// that finishes the change later must copy the text.
int NetSessionImpl::OnQueryChangePWRequest(SipSession* sip, int mode, int tid, std::string body,
                                           int code) {
    return HandleMessage<ChangePWRequestCmd>(
        *this, sip, mode, tid, body, code, &passwordSlot_, AnswerRule::kAlways,
        ParseChangePWRequestCmdXML, [this](INetNotifier& n, ChangePWRequestCmd& r) {
            n.onChangePWRequest(this, r.SN, r.Password.c_str());
        });
}

// The strategy edits of a peer: answered only once someone can take them. In answer mode
// nothing: our own edits wait for the peer's ResponseStatus instead.
int NetSessionImpl::OnQueryAddDecStrategy(SipSession* sip, int mode, int tid, std::string body,
                                          int code) {
    // The null slot is what makes answer mode do nothing, and kWithNotifier is what holds back the
    // 200 when no notifier is set. The strategy edits below pass the same pair.
    return HandleMessage<AddDecStrategyCmd>(*this, sip, mode, tid, body, code, nullptr,
                                            AnswerRule::kWithNotifier, ParseAddDecStrategyCmdXML,
                                            [this](INetNotifier& n, AddDecStrategyCmd& r) {
                                                n.onAddDecStrategy(this, r.SN, r.DecStrategy);
                                            });
}

// Hands over the whole tour from the record; the variant by ID further down passes a reference to
// an existing one instead.
int NetSessionImpl::OnQueryAddSpecDecOutTour(SipSession* sip, int mode, int tid, std::string body,
                                             int code) {
    return HandleMessage<AddSpecDecOutTourCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kWithNotifier,
        ParseAddSpecDecOutTourCmdXML, [this](INetNotifier& n, AddSpecDecOutTourCmd& r) {
            n.onAddSpecDecOutTour(this, r.SN, r.SpecDecOutTour);
        });
}

// Takes a list, so one MESSAGE may carry several display tours under a single SN.
int NetSessionImpl::OnQueryAddSpecDecDisTourList(SipSession* sip, int mode, int tid,
                                                 std::string body, int code) {
    return HandleMessage<AddSpecDecDisTourListCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kWithNotifier,
        ParseAddSpecDecDisTourListCmdXML, [this](INetNotifier& n, AddSpecDecDisTourListCmd& r) {
            n.onAddSpecDecDisTour(this, r.SN, r.SpecDecDisTourList);
        });
}

// Besides the new tours the notifier needs to know what they replace: the flag asks for all of
// them, and CurDecDisTourID tells which one is current. The two are passed on together and their
// combination is not checked here.
int NetSessionImpl::OnQueryReplaceSpecDecDisTourList(SipSession* sip, int mode, int tid,
                                                     std::string body, int code) {
    return HandleMessage<ReplaceSpecDecDisTourListCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kWithNotifier,
        ParseReplaceSpecDecDisTourListCmdXML,
        [this](INetNotifier& n, ReplaceSpecDecDisTourListCmd& r) {
            n.onReplaceSpecDecDisTour(this, r.SN, r.SpecDecDisTourList, r.ReplaceAllDecDisTour,
                                      r.CurDecDisTourID);
        });
}

// The body has the same form as that of OnQueryAddDecStrategyByID: same record, same parser. Only
// the notifier call makes this a deletion, so mixing up the two handlers would compile and do the
// opposite.
int NetSessionImpl::OnQueryDelDecStrategy(SipSession* sip, int mode, int tid, std::string body,
                                          int code) {
    return HandleMessage<DecStrategyOperationCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kWithNotifier,
        ParseDecStrategyOperationCmdXML, [this](INetNotifier& n, DecStrategyOperationCmd& r) {
            n.onDelDecStrategy(this, r.SN, r.DecStrategyID);
        });
}

// Shares SpecDecOutTourOperationCmd with OnQueryAddSpecDecOutTourByID; here the named tour is to
// be removed.
int NetSessionImpl::OnQueryDelSpecDecOutTour(SipSession* sip, int mode, int tid, std::string body,
                                             int code) {
    return HandleMessage<SpecDecOutTourOperationCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kWithNotifier,
        ParseSpecDecOutTourOperationCmdXML, [this](INetNotifier& n, SpecDecOutTourOperationCmd& r) {
            n.onDelSpecDecOutTour(this, r.SN, r.OutTour);
        });
}

// Removes a list of tours by their IDs, with the same record and parser that the matching add by
// ID uses.
int NetSessionImpl::OnQueryDelSpecDecDisTourList(SipSession* sip, int mode, int tid,
                                                 std::string body, int code) {
    return HandleMessage<SpecDecDisTourListOperationCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kWithNotifier,
        ParseSpecDecDisTourListOperationCmdXML,
        [this](INetNotifier& n, SpecDecDisTourListOperationCmd& r) {
            n.onDelSpecDecDisTourList(this, r.SN, r.SpecDecDisTourIDList);
        });
}

// Adds by ID alone: the strategy's content is not in the message, so the notifier has to find it
// from DecStrategyID.
int NetSessionImpl::OnQueryAddDecStrategyByID(SipSession* sip, int mode, int tid, std::string body,
                                              int code) {
    return HandleMessage<DecStrategyOperationCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kWithNotifier,
        ParseDecStrategyOperationCmdXML, [this](INetNotifier& n, DecStrategyOperationCmd& r) {
            n.onAddDecStrategyByID(this, r.SN, r.DecStrategyID);
        });
}

// The twin of OnQueryDelSpecDecOutTour, differing in the notifier method alone.
int NetSessionImpl::OnQueryAddSpecDecOutTourByID(SipSession* sip, int mode, int tid,
                                                 std::string body, int code) {
    return HandleMessage<SpecDecOutTourOperationCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kWithNotifier,
        ParseSpecDecOutTourOperationCmdXML, [this](INetNotifier& n, SpecDecOutTourOperationCmd& r) {
            n.onAddSpecDecOutTourByID(this, r.SN, r.OutTour);
        });
}

// Passes on the IDs as a list, without removing duplicates or checking that they exist.
int NetSessionImpl::OnQueryAddSpecDecDisTourListByID(SipSession* sip, int mode, int tid,
                                                     std::string body, int code) {
    return HandleMessage<SpecDecDisTourListOperationCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kWithNotifier,
        ParseSpecDecDisTourListOperationCmdXML,
        [this](INetNotifier& n, SpecDecDisTourListOperationCmd& r) {
            n.onAddSpecDecDisTourListByID(this, r.SN, r.SpecDecDisTourIDList);
        });
}

// Unlike the add and delete handlers by ID, this has a record of its own, because the replace flag
// and the current tour must travel with the IDs.
int NetSessionImpl::OnQueryReplaceSpecDecDisTourListByID(SipSession* sip, int mode, int tid,
                                                         std::string body, int code) {
    return HandleMessage<ReplaceSpecDecDisTourListByIDCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kWithNotifier,
        ParseReplaceSpecDecDisTourListByIDCmdXML,
        [this](INetNotifier& n, ReplaceSpecDecDisTourListByIDCmd& r) {
            n.onReplaceSpecDecDisTourByID(this, r.SN, r.DisTourList, r.ReplaceAllDecDisTour,
                                          r.CurDecDisTourID);
        });
}

// Changes a setting of the strategy and not its content, yet follows the same rule as the edits:
// no notifier, no 200.
int NetSessionImpl::OnQuerySetSpecDecDisStrategyAutoDec(SipSession* sip, int mode, int tid,
                                                        std::string body, int code) {
    return HandleMessage<SpecDecDisStrategyAutoDecCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kWithNotifier,
        ParseSpecDecDisStrategyAutoDecCmdXML,
        [this](INetNotifier& n, SpecDecDisStrategyAutoDecCmd& r) {
            n.onSetSpecDecDisStrategyAutoDec(this, r.SN, r.DisStrategy, r.AutoDecEnable);
        });
}

// Not a strategy edit, but handled like one: there is no slot to release and the peer is answered
// only if a notifier can take the query.
int NetSessionImpl::OnQueryDataUpdateQuery(SipSession* sip, int mode, int tid, std::string body,
                                           int code) {
    return HandleMessage<CommonQueryCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kWithNotifier,
        ParseCommonQueryCmdXML,
        [this](INetNotifier& n, CommonQueryCmd& r) { n.onDataUpdateQuery(this, r.SN); });
}

// The direction, the device type and the list reach the notifier as parsed; acting on the
// direction is left to it.
int NetSessionImpl::OnQueryDeviceInfoSyncQuery(SipSession* sip, int mode, int tid, std::string body,
                                               int code) {
    return HandleMessage<DeviceInfoSyncQueryCmd>(
        *this, sip, mode, tid, body, code, nullptr, AnswerRule::kWithNotifier,
        ParseDeviceInfoSyncQueryCmdXML, [this](INetNotifier& n, DeviceInfoSyncQueryCmd& r) {
            n.onDeviceInfoSyncQuery(this, r.SN, r.SyncDirection, r.DeviceType, r.DeviceList);
        });
}

// One command number covers several kinds of movement, and its range decides both the notifier
// method and which fields of the record count. Command 20, for instance, goes to onPTZPreset with
// PresetNo, and its Speed is ignored.
int NetSessionImpl::OnControlPTZCmd(SipSession* sip, int mode, int tid, std::string body,
                                    int code) {
    return HandleMessage<PTZControlCmd>(
        *this, sip, mode, tid, body, code, &ptzSlot_, AnswerRule::kAlways, ParsePTZControlCmdXML,
        [this, &body](INetNotifier& n, PTZControlCmd& r) {
            // The raw body is logged with the passwords taken out. It is captured by reference, so
            // this callback must not outlive the handler's call.
            DebugText("\r\nSokel--->云台控制Xml:\r\n%s.\r\n", WithoutPasswords(body).c_str());
            const int command = r.Command;
            // The ranges are inclusive and do not overlap. The numbers 18 and 32, and those below
            // 1 or above 38, match no branch, so the notifier is not called for them. A new
            // command needs its range here as well as a method to receive it.
            if (command >= 1 && command <= 17) {
                n.onPTZControl(this, r.DeviceID, r.SN, command, r.Speed);
            } else if (command >= 19 && command <= 21) {
                // Presets are addressed by PresetNo, whereas cruises, tracks and scans use
                // GroupNo.
                n.onPTZPreset(this, r.DeviceID, r.SN, command, r.PresetNo);
            } else if (command >= 22 && command <= 27) {
                // Cruise commands take a group and a speed, so both fields must be filled by the
                // sender.
                n.onPTZCruise(this, r.DeviceID, r.SN, command, r.GroupNo, r.Speed);
            } else if (command >= 28 && command <= 31) {
                // PTZTrack sends its track number as the group number.
                n.onPTZTrack(this, r.DeviceID, r.SN, command, r.GroupNo);
            } else if (command >= 33 && command <= 38) {
                // Same fields as a cruise but a different method; 32 lies between the tracks and
                // the scans and belongs to neither.
                n.onPTZScan(this, r.DeviceID, r.SN, command, r.GroupNo, r.Speed);
            }
        });
}

// Switches an existing strategy and has its own slot, so unlike the strategy edits it uses answer
// mode and the kAlways rule.
int NetSessionImpl::OnControlDecStrategy(SipSession* sip, int mode, int tid, std::string body,
                                         int code) {
    return HandleMessage<DecoderStrategyControlCmd>(
        *this, sip, mode, tid, body, code, &strategyControlSlot_, AnswerRule::kAlways,
        ParseDecoderStrategyControlCmdXML, [this](INetNotifier& n, DecoderStrategyControlCmd& r) {
            // IsEnable is a number in the record; any value other than 0 counts as on.
            n.onDecStrategyControl(this, r.SN, r.DeviceID, r.IsEnable != 0);
        });
}

// Only the video-wall subscription is taken; a request that cannot be read, or that comes
// before anyone can take it, stays unanswered.
int NetSessionImpl::OnSubscribe(SipSession* sip, int mode, int tid, std::string body, int code) {
    // The answer to a subscription this session sent; the body is not read and the code goes to
    // whoever waits on subscriptionSlot_.
    if (mode == kAnswerMode) return static_cast<int>(subscriptionSlot_.Answer(tid, code));
    // Modes other than these two are ignored here, while the collector handlers treat everything
    // but mode 1 as a request.
    if (mode != kRequestMode) return 0;
    MessageSubscribeCmd record;
    // Parsing and the notifier check come before any answer, since once a 200 or a failure is sent
    // the request is settled for the peer.
    if (!ParseMessageSubscribeCmdXML(record, body)) return 0;
    INetNotifier* notifier = GetNotifier();
    if (notifier == nullptr) return 0;
    // The request was readable and there is a notifier, but the subscription is of another kind:
    // the peer is told so by a failure answer and need not wait for a timeout.
    if (record.CmdType != kCmdSubscribeDecWall) {
        AnswerFailure(sip, tid);
        return 0;
    }
    // The 200 goes out before the notifier is called, so the time the callback takes does not
    // delay the answer.
    Answer200(sip, tid);
    constexpr int kDecWallSubscription = 1;
    // One callback serves both directions: an Enable of 0 ends the subscription and any other
    // value starts it.
    notifier->onSubscribe(this, kDecWallSubscription, record.Enable != 0);
    return 0;
}

}  // namespace SOKEL_LIB
