/*
 * Turns each callback into one line of text and keeps it in arrival order for a waiting test. A
 * callback hands its arguments, without the session, to Record, which formats them through ShowAll
 * and the Show overloads and passes the text to Add; Add stores it under lock_ and wakes WaitFor.
 * The readers return copies made under the same lock, so callbacks may go on in other threads
 * meanwhile. Two callbacks also keep the strategies they were given, and do so before recording,
 * so that a test that waited for the call finds them in LastStrategies.
 */
#include "Signalling/Session/tests/CallbackRecorder.h"

#include "Common/Technic/TimeText.h"

namespace kvsokeltest {
namespace {

using SOKEL_LIB::HLV_RECT;
using SOKEL_LIB::HLV_TIME;
using SOKEL_LIB::NetSession;

// The Show overloads decide how one argument type looks. They must stand above ShowAll: its calls
// find them by ordinary lookup from there, and argument-dependent lookup searches only the
// namespaces of the argument types, not this one. A callback with a new record type needs its
// overload added here.
void Show(std::ostream& out, int value) { out << value; }
void Show(std::ostream& out, long value) { out << value; }
// A flag reads 1 or 0, so onSubscribe with kind 2 and enable true gives onSubscribe(2,1).
void Show(std::ostream& out, bool value) { out << (value ? 1 : 0); }
// Streaming a null char pointer is undefined behaviour, so null is spelled out. A string that
// holds the word null reads the same.
void Show(std::ostream& out, const char* text) { out << (text != nullptr ? text : "null"); }
void Show(std::ostream& out, const std::string& text) { out << text; }
void Show(std::ostream& out, const HLV_TIME& time) { out << FormatTimeText(time); }
// A time passed by pointer reads like one passed by value unless it is null; the nested call picks
// the reference overload, so both keep one format.
void Show(std::ostream& out, const HLV_TIME* time) {
    if (time == nullptr) {
        out << "null";
    } else {
        Show(out, *time);
    }
}
// Blanks, not commas, part the fields, so the rectangle stays one argument: left 0, top 0, width
// 100 and height 50 read 0 0 100 50.
void Show(std::ostream& out, const HLV_RECT& rect) {
    out << rect.Left << ' ' << rect.Top << ' ' << rect.Width << ' ' << rect.Height;
}
// Ids are listed in full and in their order: a and b read [a b], no ids read []. As a plain
// function this wins over the vector template below when the items are strings.
void Show(std::ostream& out, const std::vector<std::string>& ids) {
    out << '[';
    for (size_t i = 0; i < ids.size(); ++i) out << (i > 0 ? " " : "") << ids[i];
    out << ']';
}
// Other vectors show only their length, so three marks read n=3. A test that must look into the
// items needs another way to them, as LastStrategies is for strategies.
template <typename Item>
void Show(std::ostream& out, const std::vector<Item>& items) {
    out << "n=" << items.size();
}
// Two strategies with the same id look alike in the text, whatever else differs; LastStrategies
// gives the whole records.
void Show(std::ostream& out, const KvDOMAIN::DecStrategy& s) { out << s.DecStrategyID; }
// Strategy id and tour id joined by a slash, such as S1/T2.
void Show(std::ostream& out, const KvDOMAIN::SpecDecOutTour& t) {
    out << t.DecOutStrategyID << '/' << t.DecOutTour.DecOutTourId;
}
// Strategy S1 with two tours reads S1/n=2; the tours themselves do not show.
void Show(std::ostream& out, const KvDOMAIN::SpecDecDisTourList& t) {
    out << t.DecDisStrategyID << "/n=" << t.DecDisTourList.size();
}
// Shows the tour id alone, unlike SpecDecOutTour above, which puts the strategy id before it.
void Show(std::ostream& out, const KvDOMAIN::SpecDecOutTourID& t) { out << t.DecOutTourId; }
// The id list goes through Show again, so it takes the form its own type has in the overloads
// above.
void Show(std::ostream& out, const KvDOMAIN::SpecDecDisTourIDList& t) {
    out << t.DecDisStrategyID << '/';
    Show(out, t.DecDisTourIDs);
}
void Show(std::ostream& out, const KvDOMAIN::SpecDecDisStrategyID& t) { out << t.DecDisStrategyID; }
// For this record and those below, one or two fields stand for the whole; a difference in any
// other field would not show in the text.
void Show(std::ostream& out, const KvDOMAIN::ServiceImplStatusInfo& s) { out << s.ServiceID; }
void Show(std::ostream& out, const KvDOMAIN::ClientTriggerInfo& s) { out << s.DeviceID; }
void Show(std::ostream& out, const KvDOMAIN::GrabDeviceInfo& s) { out << s.BeGrabDeviceID; }
void Show(std::ostream& out, const KvDOMAIN::ClientUserReLoginInfo& s) {
    out << s.IP << ':' << s.Port;
}
void Show(std::ostream& out, const KvDOMAIN::VodAlarmInfo& s) { out << s.DeviceID; }
void Show(std::ostream& out, const KvDOMAIN::RecordTriggerInfo& s) { out << s.DeviceID; }

// Writes the arguments with commas between them and none in front: the first is written on its
// own, then the fold over the comma operator adds a comma and the next one, strictly left to
// right. For 3 and 12 that gives 3, then ,12, together 3,12.
template <typename First, typename... Rest>
void ShowAll(std::ostream& out, const First& first, const Rest&... rest) {
    Show(out, first);
    ((out << ',', Show(out, rest)), ...);
}
inline void ShowAll(std::ostream&) {}

}  // namespace

// Builds name(arg,arg,...) and stores it. The text is complete before Add takes lock_, so
// formatting holds up no other thread. Nothing is escaped: a comma or bracket inside a string
// argument stands as it is. The name must be the callback's own, since WaitFor and the expected
// texts go by it. The 0 becomes the callback's result.
template <typename... Args>
long CallbackRecorder::Record(NetSession* session, const char* name, const Args&... args) {
    std::ostringstream text;
    text << name << '(';
    ShowAll(text, args...);
    text << ')';
    Add(session, text.str());
    return 0;
}

void CallbackRecorder::Add(NetSession* session, std::string text) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        calls_.push_back(RecordedCall{session, std::move(text)});
    }
    // Notified after the lock is released, so a woken thread need not block on it at once. All
    // waiters are woken, since they may look for different sessions or prefixes and a single
    // wake-up could reach the wrong one.
    changed_.notify_all();
}

std::vector<RecordedCall> CallbackRecorder::Calls() const {
    std::lock_guard<std::mutex> guard(lock_);
    // The copy is made before guard unlocks, so the caller can walk it while further calls arrive.
    return calls_;
}

std::vector<std::string> CallbackRecorder::TextsOf(NetSession* session) const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> texts;
    for (const RecordedCall& call : calls_) {
        // A call without a session shows up for whichever session is asked for. Asking for null
        // yields just those calls.
        if (call.session == session || call.session == nullptr) texts.push_back(call.text);
    }
    return texts;
}

// Looks through everything recorded since the last Clear, so a call that came before the wait
// counts and ends it at once. For a repeated callback, clear first or give a prefix that tells the
// calls apart. False means the deadline passed without a match.
bool CallbackRecorder::WaitFor(NetSession* session, const std::string& prefix,
                               std::chrono::milliseconds deadline) const {
    std::unique_lock<std::mutex> lock(lock_);
    // The predicate runs with lock_ held, before the first sleep, after each wake-up and once more
    // at the deadline. The lock is released during the sleep so that Add can get in.
    return changed_.wait_for(lock, deadline, [&] {
        for (const RecordedCall& call : calls_) {
            // Unlike TextsOf, this wants the very session given, so a wait for onSendGPSInfo has
            // to pass null. The prefix is plain text: onLockStream also matches
            // onLockStreamNotify(...), and onQueryCamera(1 also matches onQueryCamera(12), so
            // include the bracket or comma that ends the part meant. A text shorter than the
            // prefix does not match.
            if (call.session == session && call.text.compare(0, prefix.size(), prefix) == 0) {
                return true;
            }
        }
        return false;
    });
}

// Forgets the calls of all sessions at once. Waiters are not notified, since removing calls cannot
// fulfil a wait.
void CallbackRecorder::Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    calls_.clear();
    strategies_.clear();
}

// Empty until one of the two storing callbacks has come since the last Clear. The list does not
// tell which session or callback delivered it; the latest one wins.
std::vector<KvDOMAIN::DecStrategy> CallbackRecorder::LastStrategies() const {
    std::lock_guard<std::mutex> guard(lock_);
    return strategies_;
}

// The message stands unquoted, so onCommonMsgNotify(7,a,b) is sn 7 with the one message a,b.
long CallbackRecorder::onCommonMsgNotify(NetSession* s, int sn, std::string message) {
    return Record(s, "onCommonMsgNotify", sn, message);
}
// Two channels, error 0 and info ok read onRecvDecOutChann(7,n=2,0,ok).
long CallbackRecorder::onRecvDecOutChann(NetSession* s, int sn,
                                         std::vector<KvDOMAIN::DecOutChann>& channels, int error,
                                         std::string info) {
    return Record(s, "onRecvDecOutChann", sn, channels, error, info);
}
long CallbackRecorder::onRecvDecStrategy(NetSession* s, int sn,
                                         std::vector<KvDOMAIN::DecStrategy>& strategies, int error,
                                         std::string info) {
    {
        // This scope must end before Record: Add locks the same mutex, and a std::mutex cannot be
        // locked twice by one thread.
        std::lock_guard<std::mutex> guard(lock_);
        // Stored before the call is recorded: once WaitFor sees onRecvDecStrategy, LastStrategies
        // already has this list. The other way round, a test could still read the previous one.
        strategies_ = strategies;
    }
    return Record(s, "onRecvDecStrategy", sn, strategies, error, info);
}
long CallbackRecorder::onNotifyDecStrategySync(NetSession* s, int sn, int zero,
                                               std::vector<KvDOMAIN::DecStrategySyncInfo>& list) {
    // zero is recorded like any other argument, so a value other than 0 would show up in a
    // comparison.
    return Record(s, "onNotifyDecStrategySync", sn, zero, list);
}
long CallbackRecorder::onRecordRecordMark(NetSession* s, const char* camera, int sn, int zero,
                                          int total, std::vector<KvDOMAIN::RecordMark>& marks) {
    // total and the number of marks delivered stand side by side, so four marks out of ten end in
    // 10,n=4.
    return Record(s, "onRecordRecordMark", camera, sn, zero, total, marks);
}
long CallbackRecorder::onServiceImplStatusNotify(NetSession* s, int sn,
                                                 KvDOMAIN::ServiceImplStatusInfo& info) {
    return Record(s, "onServiceImplStatusNotify", sn, info);
}
long CallbackRecorder::onNotifyClientTrigger(NetSession* s, int sn,
                                             KvDOMAIN::ClientTriggerInfo& info) {
    return Record(s, "onNotifyClientTrigger", sn, info);
}
long CallbackRecorder::onDeviceGrabNotify(NetSession* s, int sn, KvDOMAIN::GrabDeviceInfo& info) {
    return Record(s, "onDeviceGrabNotify", sn, info);
}
long CallbackRecorder::onClientUserReLoginNotify(NetSession* s, int sn,
                                                 KvDOMAIN::ClientUserReLoginInfo& info) {
    return Record(s, "onClientUserReLoginNotify", sn, info);
}
long CallbackRecorder::onEmergencyResponse(NetSession* s, int sn, const char* id, int status) {
    // A null id does not stop the recording; it reads null.
    return Record(s, "onEmergencyResponse", sn, id, status);
}
long CallbackRecorder::onForceUserOfflineNotify(NetSession* s, int persist, int code) {
    // There is no sn to tell repeated calls apart; persist 1 and code 3 read
    // onForceUserOfflineNotify(1,3).
    return Record(s, "onForceUserOfflineNotify", persist, code);
}
long CallbackRecorder::onDataUpdateNotify(NetSession* s, int module, int operate, int type) {
    return Record(s, "onDataUpdateNotify", module, operate, type);
}
long CallbackRecorder::onQueryDepartment(NetSession* s, int sn) {
    return Record(s, "onQueryDepartment", sn);
}
long CallbackRecorder::onQueryCamera(NetSession* s, int sn) {
    return Record(s, "onQueryCamera", sn);
}
long CallbackRecorder::onQueryUserIDInfo(NetSession* s, int sn) {
    return Record(s, "onQueryUserIDInfo", sn);
}
long CallbackRecorder::onQueryAssetDir(NetSession* s, int sn) {
    return Record(s, "onQueryAssetDir", sn);
}
long CallbackRecorder::onQueryMonitorWall(NetSession* s, int sn) {
    return Record(s, "onQueryMonitorWall", sn);
}
long CallbackRecorder::onQueryDeviceStatus(NetSession* s, const char* id, int sn) {
    // The id stands before sn here, so a wait can name the device and leave the sn open.
    return Record(s, "onQueryDeviceStatus", id, sn);
}
// The PTZ callbacks from here to onPTZScan all begin with id, sn and command, so a prefix such as
// onPTZControl(C1,7,2, fixes these three and leaves the rest open.
long CallbackRecorder::onPTZControl(NetSession* s, const char* id, int sn, int command, int speed) {
    return Record(s, "onPTZControl", id, sn, command, speed);
}
long CallbackRecorder::onPTZPreset(NetSession* s, const char* id, int sn, int command, int preset) {
    return Record(s, "onPTZPreset", id, sn, command, preset);
}
long CallbackRecorder::onPTZCruise(NetSession* s, const char* id, int sn, int command, int group,
                                   int speed) {
    return Record(s, "onPTZCruise", id, sn, command, group, speed);
}
long CallbackRecorder::onPTZTrack(NetSession* s, const char* id, int sn, int command, int track) {
    return Record(s, "onPTZTrack", id, sn, command, track);
}
long CallbackRecorder::onPTZScan(NetSession* s, const char* id, int sn, int command, int group,
                                 int speed) {
    return Record(s, "onPTZScan", id, sn, command, group, speed);
}
long CallbackRecorder::onUpdateRTStreamLevelNotify(NetSession* s, long handle, int level) {
    return Record(s, "onUpdateRTStreamLevelNotify", handle, level);
}
long CallbackRecorder::onSearchRecordFileByTime(NetSession* s, const char* id, int target, int sn,
                                                HLV_TIME start, HLV_TIME end, int mask) {
    // Both times take the form FormatTimeText gives them, so expected texts have to use it too.
    return Record(s, "onSearchRecordFileByTime", id, target, sn, start, end, mask);
}
long CallbackRecorder::onQuerySceneDir(NetSession* s, int sn) {
    return Record(s, "onQuerySceneDir", sn);
}
long CallbackRecorder::onUploadScene(NetSession* s, int sn, int operate, int total,
                                     std::vector<KvDOMAIN::Scene>& scenes) {
    // A batch of two scenes out of five reads 5,n=2 at the end; the scenes' own fields do not
    // show.
    return Record(s, "onUploadScene", sn, operate, total, scenes);
}
long CallbackRecorder::onUploadSceneCamera(NetSession* s, int sn, int operate, int total,
                                           std::vector<KvDOMAIN::Scene_Camera>& cameras) {
    // This name begins with onUploadScene, so a wait for that callback needs the bracket:
    // onUploadScene(.
    return Record(s, "onUploadSceneCamera", sn, operate, total, cameras);
}
long CallbackRecorder::onQueryCustomGroupDir(NetSession* s, int sn) {
    return Record(s, "onQueryCustomGroupDir", sn);
}
long CallbackRecorder::onUploadCustomGroup(NetSession* s, int sn, int operate, int total,
                                           std::vector<KvDOMAIN::CustomGroup>& groups) {
    return Record(s, "onUploadCustomGroup", sn, operate, total, groups);
}
long CallbackRecorder::onUploadCustomGroupCamera(NetSession* s, int sn, int operate, int total,
                                                 std::vector<KvDOMAIN::Group_Camera>& cameras) {
    return Record(s, "onUploadCustomGroupCamera", sn, operate, total, cameras);
}
long CallbackRecorder::onQueryCustomGroupTemplateDir(NetSession* s, int sn) {
    return Record(s, "onQueryCustomGroupTemplateDir", sn);
}
long CallbackRecorder::onQueryCustomGroupTemp(NetSession* s, const char* id, int sn) {
    // This name is also the beginning of onQueryCustomGroupTemplateDir; only with the bracket does
    // a prefix mean this callback alone.
    return Record(s, "onQueryCustomGroupTemp", id, sn);
}
long CallbackRecorder::onQueryPurview(NetSession* s, int type, int sn) {
    return Record(s, "onQueryPurview", type, sn);
}
long CallbackRecorder::onUploadDecStrategy(NetSession* s, int sn,
                                           std::vector<KvDOMAIN::DecStrategy>& strategies,
                                           int operate) {
    {
        // Same order and same separate lock scope as in onRecvDecStrategy, for the same reasons.
        std::lock_guard<std::mutex> guard(lock_);
        strategies_ = strategies;
    }
    return Record(s, "onUploadDecStrategy", sn, strategies, operate);
}
long CallbackRecorder::onDeleteDecStrategy(NetSession* s, int sn, std::vector<std::string>& ids) {
    // The ids show in full, so a test can check which strategies were named: a and b with sn 7
    // read onDeleteDecStrategy(7,[a b]).
    return Record(s, "onDeleteDecStrategy", sn, ids);
}
long CallbackRecorder::onQueryDecOutChann(NetSession* s, int sn) {
    return Record(s, "onQueryDecOutChann", sn);
}
long CallbackRecorder::onQueryDecStrategy(NetSession* s, int sn) {
    return Record(s, "onQueryDecStrategy", sn);
}
long CallbackRecorder::onDecStrategyControl(NetSession* s, int sn, const char* id, bool enable) {
    return Record(s, "onDecStrategyControl", sn, id, enable);
}
long CallbackRecorder::onNotifyDecStrategyChange(NetSession* s, int sn, int operate,
                                                 std::vector<std::string>& ids) {
    return Record(s, "onNotifyDecStrategyChange", sn, operate, ids);
}
long CallbackRecorder::onSynRuningQueryDec(NetSession* s, int sn, int operate) {
    return Record(s, "onSynRuningQueryDec", sn, operate);
}
long CallbackRecorder::onAddDecStrategy(NetSession* s, int sn, const KvDOMAIN::DecStrategy& st) {
    // A single strategy shows by its id and leaves LastStrategies as it was; only the two list
    // callbacks fill that.
    return Record(s, "onAddDecStrategy", sn, st);
}
long CallbackRecorder::onAddSpecDecOutTour(NetSession* s, int sn,
                                           const KvDOMAIN::SpecDecOutTour& tour) {
    return Record(s, "onAddSpecDecOutTour", sn, tour);
}
long CallbackRecorder::onAddSpecDecDisTour(NetSession* s, int sn,
                                           const KvDOMAIN::SpecDecDisTourList& tours) {
    return Record(s, "onAddSpecDecDisTour", sn, tours);
}
long CallbackRecorder::onReplaceSpecDecDisTour(NetSession* s, int sn,
                                               const KvDOMAIN::SpecDecDisTourList& tours, bool all,
                                               std::string current) {
    // Strategy S1 with two tours, all set and current T1 reads
    // onReplaceSpecDecDisTour(7,S1/n=2,1,T1).
    return Record(s, "onReplaceSpecDecDisTour", sn, tours, all, current);
}
long CallbackRecorder::onDelDecStrategy(NetSession* s, int sn, std::string id) {
    return Record(s, "onDelDecStrategy", sn, id);
}
long CallbackRecorder::onDelSpecDecOutTour(NetSession* s, int sn,
                                           const KvDOMAIN::SpecDecOutTourID& tour) {
    // Only the tour id reaches the text here, while onAddSpecDecOutTour shows the strategy id as
    // well.
    return Record(s, "onDelSpecDecOutTour", sn, tour);
}
long CallbackRecorder::onDelSpecDecDisTourList(NetSession* s, int sn,
                                               const KvDOMAIN::SpecDecDisTourIDList& tours) {
    return Record(s, "onDelSpecDecDisTourList", sn, tours);
}
long CallbackRecorder::onAddDecStrategyByID(NetSession* s, int sn, std::string id) {
    // A wait for onAddDecStrategy without its bracket would match this call too.
    return Record(s, "onAddDecStrategyByID", sn, id);
}
long CallbackRecorder::onAddSpecDecOutTourByID(NetSession* s, int sn,
                                               const KvDOMAIN::SpecDecOutTourID& tour) {
    return Record(s, "onAddSpecDecOutTourByID", sn, tour);
}
long CallbackRecorder::onAddSpecDecDisTourListByID(NetSession* s, int sn,
                                                   const KvDOMAIN::SpecDecDisTourIDList& tours) {
    return Record(s, "onAddSpecDecDisTourListByID", sn, tours);
}
long CallbackRecorder::onReplaceSpecDecDisTourByID(NetSession* s, int sn,
                                                   const KvDOMAIN::SpecDecDisTourIDList& tours,
                                                   bool all, std::string current) {
    return Record(s, "onReplaceSpecDecDisTourByID", sn, tours, all, current);
}
long CallbackRecorder::onSetSpecDecDisStrategyAutoDec(NetSession* s, int sn,
                                                      const KvDOMAIN::SpecDecDisStrategyID& id,
                                                      bool enable) {
    return Record(s, "onSetSpecDecDisStrategyAutoDec", sn, id, enable);
}
long CallbackRecorder::onSubscribe(NetSession* s, int kind, bool enable) {
    return Record(s, "onSubscribe", kind, enable);
}
int CallbackRecorder::onSubscribeGPSInfo(NetSession* s, std::string id, int type) {
    // Record returns 0, so the narrowing to int loses nothing.
    return static_cast<int>(Record(s, "onSubscribeGPSInfo", id, type));
}
int CallbackRecorder::onSendGPSInfo(std::string id, std::string info) {
    // This callback is given no session, so null is stored; TextsOf then lists the call for every
    // session.
    return static_cast<int>(Record(nullptr, "onSendGPSInfo", id, info));
}
long CallbackRecorder::onQueryRecordMark(NetSession* s, int sn, char* id, HLV_TIME* start,
                                         HLV_TIME* end) {
    // As pointers to const these match the pointer overloads of Show, which write null for a
    // missing id, start or end instead of reading through it.
    return Record(s, "onQueryRecordMark", sn, static_cast<const char*>(id),
                  static_cast<const HLV_TIME*>(start), static_cast<const HLV_TIME*>(end));
}
long CallbackRecorder::onUploadRecordMark(NetSession* s, int sn,
                                          std::vector<KvDOMAIN::RecordMark> marks) {
    // Only the number of marks is kept; their contents are gone once the callback returns.
    return Record(s, "onUploadRecordMark", sn, marks);
}
long CallbackRecorder::onDeleteRecordMark(NetSession* s, int sn, std::vector<std::string> ids) {
    return Record(s, "onDeleteRecordMark", sn, ids);
}
long CallbackRecorder::onTimingNotify(NetSession* s, int kind) {
    return Record(s, "onTimingNotify", kind);
}
long CallbackRecorder::onQuerySvrAddrInfo(NetSession* s, int sn, int type) {
    return Record(s, "onQuerySvrAddrInfo", sn, type);
}
long CallbackRecorder::onLockStream(NetSession* s, int sn, long call, bool enable) {
    // call is a long and goes through the long overload of Show, so its full value is written.
    return Record(s, "onLockStream", sn, call, enable);
}
long CallbackRecorder::onLockStreamNotify(NetSession* s, int sn, long call, bool enable) {
    return Record(s, "onLockStreamNotify", sn, call, enable);
}
long CallbackRecorder::onVodAlarmInfoNotify(NetSession* s, int sn, KvDOMAIN::VodAlarmInfo& info) {
    return Record(s, "onVodAlarmInfoNotify", sn, info);
}
long CallbackRecorder::onNotifyRecordTrigger(NetSession* s, int sn,
                                             KvDOMAIN::RecordTriggerInfo& info) {
    return Record(s, "onNotifyRecordTrigger", sn, info);
}
long CallbackRecorder::onEmergencyRequest(NetSession* s, int sn, const char* id, long seconds,
                                          bool enable) {
    return Record(s, "onEmergencyRequest", sn, id, seconds, enable);
}
long CallbackRecorder::onChangePWRequest(NetSession* s, int sn, const char* password) {
    // The argument is written as received; null reads null.
    return Record(s, "onChangePWRequest", sn, password);
}
long CallbackRecorder::onEncoderRestartNotify(NetSession* s, int sn, std::string id) {
    return Record(s, "onEncoderRestartNotify", sn, id);
}
long CallbackRecorder::onDecoderRestartNotify(NetSession* s, int sn, std::string id) {
    return Record(s, "onDecoderRestartNotify", sn, id);
}
long CallbackRecorder::onGatewayIDNotify(NetSession* s, int sn, std::string id) {
    return Record(s, "onGatewayIDNotify", sn, id);
}
long CallbackRecorder::onDataUpdateQuery(NetSession* s, int sn) {
    return Record(s, "onDataUpdateQuery", sn);
}
long CallbackRecorder::onDataUpdateResponse(NetSession* s, int sn) {
    return Record(s, "onDataUpdateResponse", sn);
}
long CallbackRecorder::onDeviceInfoSyncQuery(NetSession* s, int sn, int direction, int type,
                                             std::vector<std::string>& ids) {
    // The ids show in full, whereas onDeviceInfoSyncResponse below shows only how many devices
    // came.
    return Record(s, "onDeviceInfoSyncQuery", sn, direction, type, ids);
}
long CallbackRecorder::onDeviceInfoSyncResponse(NetSession* s, int sn, int status,
                                                std::vector<KvDOMAIN::DeviceSyncInfo>& devices) {
    return Record(s, "onDeviceInfoSyncResponse", sn, status, devices);
}
long CallbackRecorder::onNotifyDeviceStatus(NetSession* s, const char* id, bool online) {
    // No sn is passed; device D1 going online reads onNotifyDeviceStatus(D1,1).
    return Record(s, "onNotifyDeviceStatus", id, online);
}
long CallbackRecorder::onDeviceOnOffStatusNotify(NetSession* s, int sn,
                                                 std::vector<KvDOMAIN::DeviceOnOffStatus>& list) {
    return Record(s, "onDeviceOnOffStatusNotify", sn, list);
}
long CallbackRecorder::onUpdateDecOutStrategyPos(NetSession* s, int sn, std::string strategy,
                                                 std::string out, HLV_RECT rect) {
    // The rectangle is one argument with blanks inside: onUpdateDecOutStrategyPos(7,S1,O1,0 0 100
    // 50).
    return Record(s, "onUpdateDecOutStrategyPos", sn, strategy, out, rect);
}

}  // namespace kvsokeltest
