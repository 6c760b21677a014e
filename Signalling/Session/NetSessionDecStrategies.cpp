// Decoding strategy operations and their two collectors.
#include <chrono>
#include <cstring>

#include "Common/Domain/CopyText.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/DecStrategyTree.h"
#include "Signalling/Session/DeviceIdText.h"
#include "Signalling/Session/INetNotifier.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SokelLog.h"
#include "Signalling/Session/SokelTime.h"
#include "Signalling/Session/StrategyTextQueue.h"

namespace SOKEL_LIB {

namespace {

using Outcome = Exchange::Outcome;

// These values go into the OperateType of DecoderStrategyOperationCmd. UploadDecStrategy and
// DeleteDecStrategy fill the same record class, so this field is what tells the two requests
// apart.
constexpr int kUploadOperation = 0;
constexpr int kDeleteOperation = 3;
// An upload batch is given up after this silence; a catalogue answer is complete after the
// shorter one (the platform sends its parts back to back).
constexpr auto kUploadSilence = std::chrono::milliseconds(4000);
constexpr auto kAnswerSilence = std::chrono::milliseconds(3000);
// How long a collector sleeps between looks at its queue (ends early on a new text).
constexpr auto kCollectorPause = std::chrono::milliseconds(100);


// One record class serves an edit and its undo; only the CmdType differs.
BodyBuilder StrategyIdBody(int cmdType, const std::string& id) {
    // The captures are copies because the builder is returned and runs only later, inside the
    // exchange, when the reference parameter may no longer be valid. The exchange supplies the SN
    // at that point, so the body cannot be made any earlier.
    return [cmdType, id](int sn, std::string& xml) {
        DecStrategyOperationCmd record;
        record.CmdType = cmdType;
        record.SN = sn;
        record.DecStrategyID = id;
        return GetDecStrategyOperationCmdXML(record, xml);
    };
}

// Serves both AddSpecDecOutTourByID and DelSpecDecOutTour. The tour is copied into the builder for
// the same lifetime reason as the id in StrategyIdBody.
BodyBuilder OutTourBody(int cmdType, const KvDOMAIN::SpecDecOutTourID& tour) {
    return [cmdType, tour](int sn, std::string& xml) {
        SpecDecOutTourOperationCmd record;
        record.CmdType = cmdType;
        record.SN = sn;
        record.OutTour = tour;
        return GetSpecDecOutTourOperationCmdXML(record, xml);
    };
}

// Serves adding by ID and deleting alike. The whole list is copied into the builder, so the
// caller's list need not outlive this call.
BodyBuilder DisTourListBody(int cmdType, const KvDOMAIN::SpecDecDisTourIDList& tours) {
    return [cmdType, tours](int sn, std::string& xml) {
        SpecDecDisTourListOperationCmd record;
        record.CmdType = cmdType;
        record.SN = sn;
        record.SpecDecDisTourIDList = tours;
        return GetSpecDecDisTourListOperationCmdXML(record, xml);
    };
}

// Refused by the peer, or not answered in time.
bool PeerDidNotAccept(const Exchange& x) {
    // Callers use this only to choose a debug line; the value they return does not depend on it.
    // In the batch loops a refused or unanswered message is logged and the next one still goes
    // out.
    return x.outcome == Outcome::kRefused || x.outcome == Outcome::kNoAnswer;
}

// Ends a batch of messages: the session stops or left Online.
bool EndsBatch(const Exchange& x) {
    // The kOnline check at the top of an operation holds only for that moment. The loops therefore
    // ask this after each exchange and give up the remaining messages as soon as it is true.
    return x.outcome == Outcome::kStopping || x.outcome == Outcome::kNotOnline;
}

// Silence is measured from the queue's last text, so every new text restarts the span. The limit
// goes through SokelTime::Scaled, so the real wait may differ from the constant passed in.
bool QuietFor(const StrategyTextQueue& queue, std::chrono::milliseconds real) {
    return StrategyTextQueue::Clock::now() - queue.LastText() >= SokelTime::Scaled(real);
}

// Wraps a text that is already complete, so the SN handed in is ignored and must already be inside
// the text. The text is captured by reference: the caller has to keep the string alive and
// unchanged until the exchange returns, as SendDecStrategy does with its vector.
BodyBuilder TextBody(const std::string& text) {
    return [&text](int, std::string& xml) {
        xml = text;
        return true;
    };
}

// One upload being gathered: the first part fixes its SN, kind and announced total.
struct UploadBatch {
    // The value -1 marks a batch that has seen no part yet. The collector returns to this state by
    // assigning a fresh UploadBatch, after a delivery as well as after a timeout.
    int sn = -1;
    int operateType = -1;
    int total = -1;
    // Sum of the Num fields of the parts, not the size of the strategies list. The two can differ,
    // because a part is counted even when nothing could be rebuilt from it.
    int received = 0;
    std::vector<KvDOMAIN::DecStrategy> strategies;

    // true when the part completes the batch.
    bool Add(const DecoderStrategyOperationCmd& part) {
        // Only the first part sets these three values; the SumNum of later parts is not read.
        if (sn == -1) {
            sn = part.SN;
            operateType = part.OperateType;
            total = part.SumNum;
        }
        // Example: with SumNum 3 and three parts of Num 1, received goes 1, 2, 3 and the third
        // call returns true. A first part with SumNum 0 and Num 0 completes the batch at once with
        // an empty list.
        received += part.Num;
        // The emptiness test must come before the access to element 0, since Num is only what the
        // sender claims. Just the first list entry and the first strategy rebuilt from it are
        // taken, which matches the one strategy per message that UploadDecStrategy sends.
        if (part.Num > 0 && !part.DecStrategyList.empty()) {
            std::vector<KvDOMAIN::DecStrategy> rebuilt = RebuildStrategies(part.DecStrategyList[0]);
            if (!rebuilt.empty()) strategies.push_back(std::move(rebuilt[0]));
        }
        return received == total;
    }
};

}  // namespace

// ---- Strategy edits answered by the peer's ResponseStatus ----

long NetSessionImpl::StrategyEdit(int cmdType, const BodyBuilder& build) {
    // Common path of the add, replace, delete and auto-decode edits. The builder makes the body,
    // and cmdType tells the exchange which command the awaited status belongs to, so it has to be
    // the same command the body carries.
    if (GetState() != kOnline) return kErrNotDone;
    ExchangeSpec spec;
    spec.seconds = kStatusSeconds;
    spec.statusCmdType = cmdType;
    Exchange x = SendAndWait(build, spec);
    // On success the caller gets the code from the peer's status, which need not mean that the
    // edit was accepted. kErrNotDone covers every exchange that did not end well, whatever the
    // cause.
    return x.Ok() ? x.code : kErrNotDone;
}

long NetSessionImpl::AddDecStrategy(const KvDOMAIN::DecStrategy& strategy) {
    // Capturing by reference is enough here and in the similar edits below, because StrategyEdit
    // waits for the exchange and the builder is not used after it returns.
    return StrategyEdit(kCmdAddDecStrategy, [&](int sn, std::string& xml) {
        AddDecStrategyCmd record;
        record.SN = sn;
        record.DecStrategy = strategy;
        return GetAddDecStrategyCmdXML(record, xml);
    });
}

long NetSessionImpl::AddSpecDecOutTour(const KvDOMAIN::SpecDecOutTour& tour) {
    return StrategyEdit(kCmdAddSpecDecOutTour, [&](int sn, std::string& xml) {
        AddSpecDecOutTourCmd record;
        record.SN = sn;
        record.SpecDecOutTour = tour;
        return GetAddSpecDecOutTourCmdXML(record, xml);
    });
}

long NetSessionImpl::AddSpecDecDisTourList(const KvDOMAIN::SpecDecDisTourList& tours) {
    return StrategyEdit(kCmdAddSpecDecDisTourList, [&](int sn, std::string& xml) {
        AddSpecDecDisTourListCmd record;
        record.SN = sn;
        record.SpecDecDisTourList = tours;
        return GetAddSpecDecDisTourListCmdXML(record, xml);
    });
}

long NetSessionImpl::ReplaceSpecDecDisTourList(const KvDOMAIN::SpecDecDisTourList& tours,
                                               bool replaceAll, std::string curDecDisTourID) {
    // The replaceAll flag and the current tour's ID are passed on unchanged; how they combine is
    // left to the peer.
    return StrategyEdit(kCmdReplaceSpecDecDisTourList, [&](int sn, std::string& xml) {
        ReplaceSpecDecDisTourListCmd record;
        record.SN = sn;
        record.SpecDecDisTourList = tours;
        record.ReplaceAllDecDisTour = replaceAll;
        record.CurDecDisTourID = curDecDisTourID;
        return GetReplaceSpecDecDisTourListCmdXML(record, xml);
    });
}

long NetSessionImpl::SetSpecDecDisStrategyAutoDec(const KvDOMAIN::SpecDecDisStrategyID& strategy,
                                                  bool enable) {
    // The switch travels as an edit like the others, so the caller gets the peer's status code
    // back and not the resulting state of the strategy.
    return StrategyEdit(kCmdSetSpecDecDisStrategyAutoDec, [&](int sn, std::string& xml) {
        SpecDecDisStrategyAutoDecCmd record;
        record.SN = sn;
        record.DisStrategy = strategy;
        record.AutoDecEnable = enable;
        return GetSpecDecDisStrategyAutoDecCmdXML(record, xml);
    });
}

long NetSessionImpl::AddDecStrategyByID(std::string decStrategyID) {
    // The command is given twice on purpose: once for the status to wait for, once for the CmdType
    // in the body. Both must name the same command, and the same holds for the other edits that
    // use a shared builder.
    return StrategyEdit(kCmdAddDecStrategyByID, StrategyIdBody(kCmdAddDecStrategyByID, decStrategyID));
}

long NetSessionImpl::AddSpecDecOutTourByID(const KvDOMAIN::SpecDecOutTourID& tour) {
    return StrategyEdit(kCmdAddSpecDecOutTourByID, OutTourBody(kCmdAddSpecDecOutTourByID, tour));
}

long NetSessionImpl::AddSpecDecDisTourListByID(const KvDOMAIN::SpecDecDisTourIDList& tours) {
    return StrategyEdit(kCmdAddSpecDecDisTourListByID, DisTourListBody(kCmdAddSpecDecDisTourListByID, tours));
}

long NetSessionImpl::ReplaceSpecDecDisTourByID(const KvDOMAIN::SpecDecDisTourIDList& tours,
                                               bool replaceAll, std::string curDecDisTourID) {
    return StrategyEdit(kCmdReplaceSpecDecDisTourListByID, [&](int sn, std::string& xml) {
        ReplaceSpecDecDisTourListByIDCmd record;
        // This record needs its CmdType set by hand, unlike the one in ReplaceSpecDecDisTourList,
        // which is filled without it.
        record.CmdType = kCmdReplaceSpecDecDisTourListByID;
        record.SN = sn;
        record.DisTourList = tours;
        record.ReplaceAllDecDisTour = replaceAll;
        record.CurDecDisTourID = curDecDisTourID;
        return GetReplaceSpecDecDisTourListByIDCmdXML(record, xml);
    });
}

long NetSessionImpl::DelDecStrategy(std::string decStrategyID) {
    // Same record as AddDecStrategyByID. Only the command constant makes this a deletion, so a
    // wrong constant here would turn it into an add.
    return StrategyEdit(kCmdDelDecStrategy, StrategyIdBody(kCmdDelDecStrategy, decStrategyID));
}

long NetSessionImpl::DelSpecDecOutTour(const KvDOMAIN::SpecDecOutTourID& tour) {
    return StrategyEdit(kCmdDelSpecDecOutTour, OutTourBody(kCmdDelSpecDecOutTour, tour));
}

long NetSessionImpl::DelSpecDecDisTourList(const KvDOMAIN::SpecDecDisTourIDList& tours) {
    return StrategyEdit(kCmdDelSpecDecDisTourList, DisTourListBody(kCmdDelSpecDecDisTourList, tours));
}

// ---- The position notice ----

// The transaction of the notice once its answer came, whatever the answer said.
long NetSessionImpl::UpdateDecOutStrategyPos(std::string decStrategyID,
                                             std::string decOutStrategyID, HLV_RECT rect) {
    if (GetState() != kOnline) return kErrNotDone;
    // The hold is taken before the exchange and lives until the function returns, so it covers
    // both the sending and the wait for the answer.
    RequestHold hold = strategyPositionSlot_.Hold();
    ExchangeSpec spec;
    spec.seconds = kStatusSeconds;
    Exchange x = SendAndWait(
        hold,
        [&](int sn, std::string& xml) {
            UpdateDecOutStrategyPosCmd record;
            record.SN = sn;
            record.DecStrategyID = decStrategyID;
            record.DecOutStrategyID = decOutStrategyID;
            record.Rect = rect;
            return GetUpdateDecOutStrategyPosCmdXML(record, xml);
        },
        spec);
    // A refusal counts like an acceptance here, since the caller only wants the transaction
    // number. A missing answer, a stopping session or a lost Online state falls to the default
    // branch and gives kErrNotDone.
    switch (x.outcome) {
        case Outcome::kAnswered:
        case Outcome::kRefused:
        case Outcome::kSendFailed:  // the send result itself, 0 or negative
            return x.sent;
        default:
            return kErrNotDone;
    }
}

// ---- Catalogue queries and answers ----

long NetSessionImpl::QueryStrategyCatalogue(AnswerSlot& slot, int cmdType,
                                            const char* failureText) {
    // Shared by both catalogue queries; the slot, the command and the failure text are all that
    // differ. It returns the SN of the query and not the catalogue, whose strategy parts are
    // gathered separately by StrategyQueryThread.
    if (GetState() != kOnline) return kErrNotDone;
    DeviceCode queryId;
    // The query record takes the device ID in split form. If the own camera ID cannot be split,
    // the function leaves before anything is sent.
    if (!SplitDeviceCode(OwnCameraId().c_str(), queryId)) return kErrNotDone;
    Exchange x = Acknowledged(slot, [&](int sn, std::string& xml) {
        DeviceDirInfoQueryCmd record;
        record.CmdType = cmdType;
        record.SN = sn;
        record.DeviceID = queryId;
        return GetDeviceDirInfoQueryCmdXML(record, xml);
    });
    if (x.Ok()) return x.sn;
    if (PeerDidNotAccept(x)) OutputDebugStringA(failureText);
    return kErrNotDone;
}

long NetSessionImpl::QueryDecOutChann() {
    return QueryStrategyCatalogue(decOutChannSlot_, kCmdDecOutChannCatalog,
                                  "\r\nSokel--->请求解码输出通道失败.\r\n");
}

long NetSessionImpl::QueryDecStrategy() {
    return QueryStrategyCatalogue(strategyCatalogSlot_, kCmdDecStrategyCatalog,
                                  "\r\nSokel--->请求解码策略失败.\r\n");
}

// All channels in one answer. A body that cannot be made sends nothing, and still counts.
long NetSessionImpl::SendDecOutChann(int sn, std::vector<KvDOMAIN::DecOutChann> channels,
                                     int errorCode, std::string errorInfo) {
    if (GetState() != kOnline) return kErrNotDone;
    // This is the slot QueryDecOutChann uses too, so asking for channels and answering with them
    // go through the same hold.
    RequestHold hold = decOutChannSlot_.Hold();
    ExchangeSpec spec;
    // The SN comes from the caller, so the answer can carry the number of the query it belongs to
    // instead of a new one.
    spec.sn = sn;
    Exchange x = SendAndWait(
        hold,
        [&](int number, std::string& xml) {
            DecoderOutChannResponseCmd record;
            record.SN = number;
            CopyText(record.DeviceID, OwnDeviceId());
            // Everything fits in one message, so the total and the count in this part are equal;
            // five channels give SumNum 5 and Num 5. An empty list still sends a message, with
            // both at 0.
            record.SumNum = static_cast<int>(channels.size());
            record.Num = record.SumNum;
            record.DeviceList = channels;
            record.ErrorCode = errorCode;
            record.ErrorInfo = errorInfo;
            return GetDecoderOutChannResponseCmdXML(record, xml);
        },
        spec);
    // Only a failed send, a stopping session or a lost Online state is reported as an error. A
    // refused or unanswered message is logged and the function still returns 0.
    if (x.outcome == Outcome::kSendFailed || EndsBatch(x)) return kErrNotDone;
    if (PeerDidNotAccept(x)) OutputDebugStringA("\r\nSokel--->发送解码输出通道失败.\r\n");
    DebugText("\r\nSokel--->发送解码输出通道数:%d\r\n", static_cast<int>(channels.size()));
    return 0;
}

bool NetSessionImpl::BuildStrategyAnswerTexts(int sn,
                                              const std::vector<KvDOMAIN::DecStrategy>& strategies,
                                              int errorCode, std::string errorInfo,
                                              std::vector<std::string>* texts) {
    // One record is reused for all texts, so SN, device ID, total and error fields are the same in
    // each. Three strategies give three texts, each with SumNum 3 and Num 1.
    DecoderStrategyResponseCmd record;
    record.SN = sn;
    CopyText(record.DeviceID, OwnDeviceId());
    record.SumNum = static_cast<int>(strategies.size());
    record.ErrorCode = errorCode;
    record.ErrorInfo = errorInfo;
    for (const KvDOMAIN::DecStrategy& strategy : strategies) {
        // assign replaces the entry of the previous round. Appending instead would make each text
        // repeat all the strategies before it.
        record.DecStrategyList.assign(1, FlattenStrategy(strategy));
        record.Num = 1;
        std::string xml;
        // A strategy whose XML cannot be made adds no text and the loop goes on. The function
        // returns true in any case, so the size of texts shows how many were made.
        if (GetDecoderStrategyResponseCmdXML(record, xml)) texts->push_back(std::move(xml));
    }
    return true;
}

// One strategy per MESSAGE, each waiting for its answer before the next goes.
long NetSessionImpl::SendDecStrategy(int sn, std::vector<KvDOMAIN::DecStrategy> strategies,
                                     int errorCode, std::string errorInfo) {
    if (GetState() != kOnline) return kErrNotDone;
    RequestHold hold = strategyCatalogSlot_.Hold();
    // Checked once up front, so that without a SIP session the caller gets an error instead of a
    // row of failed exchanges.
    if (!GetSipSession()) return kErrNotDone;
    std::vector<std::string> texts;
    if (!strategies.empty()) {
        BuildStrategyAnswerTexts(sn, strategies, errorCode, errorInfo, &texts);
    } else {
        // An empty catalogue still needs an answer, so one message without strategies is built. It
        // also carries the error code and text to the peer when there is nothing to list.
        DecoderStrategyResponseCmd record;
        record.SN = sn;
        CopyText(record.DeviceID, OwnDeviceId());
        record.ErrorCode = errorCode;
        record.ErrorInfo = errorInfo;
        std::string xml;
        if (GetDecoderStrategyResponseCmdXML(record, xml)) texts.push_back(std::move(xml));
    }
    ExchangeSpec spec;
    spec.sn = sn;
    for (const std::string& text : texts) {
        // All texts go out under the one hold and with the caller's SN. A failed send is not an
        // end condition here: the loop moves on to the next text, unlike in DeleteDecStrategy.
        Exchange x = SendAndWait(hold, TextBody(text), spec);
        if (EndsBatch(x)) return kErrNotDone;
        if (PeerDidNotAccept(x)) OutputDebugStringA("Sokel--->发送解码策略失败.");
    }
    DebugText("\r\nSokel--->发送解码策略数:%d\r\n", static_cast<int>(strategies.size()));
    return 0;
}

// ---- Upload, deletion, control and notices ----

// Every MESSAGE of one upload carries the same SN and one strategy.
long NetSessionImpl::UploadDecStrategy(std::vector<KvDOMAIN::DecStrategy> strategies, int) {
    if (GetState() != kOnline) return kErrNotDone;
    RequestHold hold = strategyUploadSlot_.Hold();
    DecoderStrategyOperationCmd record;
    record.OperateType = kUploadOperation;
    // The SN is drawn once, before the loop, and given to the exchange through the spec. The
    // builder below can therefore ignore its number argument, as the record already holds the same
    // one. The receiver's batch counts against SumNum, which is the size of the whole upload.
    record.SN = NextSn();
    CopyText(record.DeviceID, OwnDeviceId());
    record.SumNum = static_cast<int>(strategies.size());
    ExchangeSpec spec;
    spec.sn = record.SN;
    for (const KvDOMAIN::DecStrategy& strategy : strategies) {
        // Only the list entry changes between messages. Replacing it keeps each message at one
        // strategy, which is what UploadBatch::Add reads on the receiving side.
        record.DecStrategyList.assign(1, FlattenStrategy(strategy));
        Exchange x = SendAndWait(
            hold,
            [&](int, std::string& xml) { return GetDecoderStrategyOperationCmdXML(record, xml); },
            spec);
        if (EndsBatch(x)) return kErrNotDone;
        if (PeerDidNotAccept(x)) OutputDebugStringA("\r\nSokel--->上传解码策略失败.\r\n");
    }
    return 0;
}

// The deletions carry the current SN without drawing one, as the platform expects.
long NetSessionImpl::DeleteDecStrategy(std::vector<std::string> decStrategyIDs) {
    if (GetState() != kOnline) return kErrNotDone;
    // This lock is shared with NotifyDecStrategyChange and NotifyDecStrategySync and is held
    // through every exchange, so their messages do not mix. All three take it before their slot's
    // hold; keep that order in new code to avoid a deadlock.
    std::lock_guard<std::mutex> notices(strategyNoticeLock_);
    RequestHold hold = strategyControlSlot_.Hold();
    for (const std::string& id : decStrategyIDs) {
        // An ID that does not fit is skipped without a trace in the result: the others are still
        // sent and the function can return 0.
        if (!FitsDeviceId(id.c_str())) continue;
        ExchangeSpec spec;
        // Read again for each ID, so if another operation draws a number in between, later
        // deletions carry the newer one.
        spec.sn = CurrentSn();
        Exchange x = SendAndWait(
            hold,
            [&](int sn, std::string& xml) {
                DecoderStrategyOperationCmd record;
                record.OperateType = kDeleteOperation;
                record.SN = sn;
                CopyText(record.DeviceID, id);
                return GetDecoderStrategyOperationCmdXML(record, xml);
            },
            spec);
        if (x.outcome == Outcome::kSendFailed || EndsBatch(x)) return kErrNotDone;
        if (PeerDidNotAccept(x)) OutputDebugStringA("\r\nSokel--->发送删除解码策略失败.\r\n");
    }
    return 0;
}

long NetSessionImpl::DecStrategyControl(const char* decStrategyID, bool enable) {
    // The ID is checked before it is copied into the record's DeviceID field. It uses the same
    // slot as DeleteDecStrategy but not the notice lock.
    if (GetState() != kOnline || !FitsDeviceId(decStrategyID)) return kErrNotDone;
    Exchange x = Acknowledged(strategyControlSlot_, [&](int sn, std::string& xml) {
        DecoderStrategyControlCmd record;
        record.SN = sn;
        CopyText(record.DeviceID, decStrategyID);
        record.IsEnable = enable ? 1 : 0;
        return GetDecoderStrategyControlCmdXML(record, xml);
    });
    if (x.Ok()) return 0;
    if (PeerDidNotAccept(x)) OutputDebugStringA("\r\nSokel--->发送录像策略控制失败.\r\n");
    return kErrNotDone;
}

long NetSessionImpl::NotifyDecStrategyChange(std::vector<std::string> decStrategyIDs,
                                             int operateType) {
    if (GetState() != kOnline) return kErrNotDone;
    std::lock_guard<std::mutex> notices(strategyNoticeLock_);
    RequestHold hold = strategyChangeSlot_.Hold();
    // One message per ID, each waiting for its outcome. A failed send ends the loop, so the IDs
    // before it may already have been announced when kErrNotDone is returned. An empty list sends
    // nothing and returns 0.
    for (const std::string& id : decStrategyIDs) {
        if (!FitsDeviceId(id.c_str())) continue;
        ExchangeSpec spec;
        spec.sn = CurrentSn();
        Exchange x = SendAndWait(
            hold,
            [&](int sn, std::string& xml) {
                DecoderStrategyNotifyCmd record;
                record.OperateType = operateType;
                record.SN = sn;
                CopyText(record.DeviceID, id);
                return GetDecoderStrategyNotifyCmdXML(record, xml);
            },
            spec);
        if (x.outcome == Outcome::kSendFailed || EndsBatch(x)) return kErrNotDone;
        if (PeerDidNotAccept(x)) {
            OutputDebugStringA("\r\nSokel--->发送解码策略改变通知失败.\r\n");
        }
    }
    return 0;
}

long NetSessionImpl::NotifyDecStrategySync(std::vector<KvDOMAIN::DecStrategySyncInfo> entries) {
    if (GetState() != kOnline) return kErrNotDone;
    std::lock_guard<std::mutex> notices(strategyNoticeLock_);
    RequestHold hold = strategySyncSlot_.Hold();
    // All entries travel in a single message. No spec is passed, so unlike the change notice this
    // one does not ask for the current SN.
    Exchange x = SendAndWait(hold, [&](int sn, std::string& xml) {
        DecoderStrategyRunSynNotifyCmd record;
        record.SN = sn;
        CopyText(record.DeviceID, OwnDeviceId());
        record.DecStrategyList = entries;
        return GetDecoderStrategyRunSynNotifyCmdXML(record, xml);
    });
    // Only an accepted answer returns 0. The cases differ just in the debug line, and a stopping
    // or offline session returns kErrNotDone without one.
    switch (x.outcome) {
        case Outcome::kAnswered:
            return 0;
        case Outcome::kNoSipSession:
            OutputDebugStringA("\r\nSokel--->发送解码策略同步失败,获取回话对象失败.\r\n");
            break;
        case Outcome::kSendFailed:
            OutputDebugStringA("\r\nSokel--->发送解码策略同步失败.\r\n");
            break;
        case Outcome::kRefused:
        case Outcome::kNoAnswer:
            OutputDebugStringA("\r\nSokel--->发送解码策略同步失败,服务端回应失败.\r\n");
            break;
        default:
            break;
    }
    return kErrNotDone;
}

// ---- The collectors ----

bool NetSessionImpl::IsStrategyUploadThreadRunning() const {
    return strategyUploads_.Running();
}

bool NetSessionImpl::IsStrategyQueryThreadRunning() const {
    return strategyAnswers_.Running();
}

void NetSessionImpl::QueueUploadedStrategyText(std::string text) {
    OutputDebugStringA("\r\nSokel--->接收到解码策略策略.\r\n");
    // The text is handed over together with a way to start the collector, so the queue decides
    // whether a thread is needed. The caller does no parsing and does not wait for the upload to
    // be complete.
    strategyUploads_.Add(std::move(text), [this] {
        OutputDebugStringA("\r\n创建解码策略解析线程.\r\n");
        return StartGroupThread([](NetSessionImpl& s) { s.StrategyUploadThread(); });
    });
}

void NetSessionImpl::QueueStrategyAnswerText(std::string text) {
    OutputDebugStringA("\r\nSokel--->接收到解码策略策略.\r\n");
    // Same arrangement as for uploads, but with a queue of its own, so answers to a query and
    // uploads are never gathered together.
    strategyAnswers_.Add(std::move(text), [this] {
        OutputDebugStringA("\r\n创建解码策略解析线程.\r\n");
        return StartGroupThread([](NetSessionImpl& s) { s.StrategyQueryThread(); });
    });
}

// Gathers one upload after another until the queue runs dry; a batch whose parts stop
// coming is dropped. Ends at once when the session stops.
void NetSessionImpl::StrategyUploadThread() {
    StrategyTextQueue& queue = strategyUploads_;
    UploadBatch batch;
    while (!IsStopping()) {
        std::string text;
        // Waiting texts are taken before the silence is looked at, so a batch cannot time out
        // while its parts still lie in the queue.
        if (!queue.TakeFirst(&text)) {
            if (!QuietFor(queue, kUploadSilence)) {
                // Waits for a new text rather than just sleeping, so a part is handled as soon as
                // it comes. The pause limits the wait, so that the silence is measured again even
                // if nothing arrives.
                stop_.WaitFor(queue.Arrived(), kCollectorPause);
                continue;
            }
            OutputDebugStringA("\r\nSokel--->接收解码策略数据超时.\r\n");
            // The incomplete batch must go before the next text is taken. Otherwise its SN, total
            // and count would be applied to the parts of the following upload.
            batch = UploadBatch();
            // The thread ends only if the queue confirms it is empty. When a text has slipped in
            // since TakeFirst, this returns false and the loop picks it up.
            if (queue.FinishIfEmpty()) break;
            continue;
        }
        DecoderStrategyOperationCmd part;
        // A text that cannot be parsed is dropped and leaves the batch as it was. A part that does
        // not complete the batch also goes back to the top to wait for more.
        if (!ParseDecoderStrategyOperationCmdXML(part, text) || !batch.Add(part)) continue;
        OutputDebugStringA("\r\nSokel--->解析解码策略数据,回调数据给上层.\r\n");
        // The notifier may be absent, in which case the finished batch is discarded. The callback
        // runs on this thread, so no further upload is gathered until it returns.
        if (INetNotifier* notifier = GetNotifier()) {
            notifier->onUploadDecStrategy(this, batch.sn, batch.strategies, batch.operateType);
        }
        batch = UploadBatch();
        if (queue.FinishIfEmpty()) break;
    }
    if (!IsStopping()) OutputDebugStringA("\r\nSokel--->退出解码策略解析线程.\r\n");
}

// Waits until the answer's parts stop coming, then joins them into one catalogue. The
// callback is made without the queue's lock, so the listen thread never waits for it.
void NetSessionImpl::StrategyQueryThread() {
    StrategyTextQueue& queue = strategyAnswers_;
    while (!IsStopping()) {
        if (!QuietFor(queue, kAnswerSilence)) {
            // A plain sleep is enough here, since a new text only prolongs the wait. With unscaled
            // times, parts arriving at 0, 1000 and 2000 ms are joined shortly after 5000 ms.
            stop_.Sleep(kCollectorPause);
            continue;
        }
        OutputDebugStringA("\r\nSokel--->接收完成数据，开始解析解码策略数据.\r\n");
        DecStrategyLists merged;
        DecoderStrategyResponseCmd last;
        for (const std::string& text : queue.TakeAll()) {
            // Reset for each text so that nothing from the previous part stays behind. It lives
            // outside the loop because the callback takes its SN and error fields from the last
            // text.
            last = DecoderStrategyResponseCmd();
            if (!ParseDecoderStrategyResponseCmdXML(last, text)) continue;
            for (const DecStrategyLists& entry : last.DecStrategyList) {
                auto append = [](auto& to, const auto& from) {
                    to.insert(to.end(), from.begin(), from.end());
                };
                // The five lists are joined across all parts before anything is rebuilt, so
                // RebuildStrategies sees the whole catalogue at once and not one part at a time.
                append(merged.Strategies, entry.Strategies);
                append(merged.OutStrategies, entry.OutStrategies);
                append(merged.OutTours, entry.OutTours);
                append(merged.DisStrategies, entry.DisStrategies);
                append(merged.DisTours, entry.DisTours);
            }
        }
        std::vector<KvDOMAIN::DecStrategy> strategies = RebuildStrategies(merged);
        if (INetNotifier* notifier = GetNotifier()) {
            notifier->onRecvDecStrategy(this, last.SN, strategies, last.ErrorCode, last.ErrorInfo);
        }
        OutputDebugStringA("\r\nSokel--->解析解码策略数据,回调数据给上层.\r\n");
        // If a text arrived during the callback, the thread stays, waits for silence again and
        // delivers what it gathers as a separate catalogue.
        if (queue.FinishIfEmpty()) {
            OutputDebugStringA("\r\nSokel--->退出解码策略解析线程.\r\n");
            return;
        }
    }
}

}  // namespace SOKEL_LIB
