/*
 * Stands in for the business library in tests: an operation is recorded with its arguments,
 * answered with whatever the test scripted, and in many cases also served from plain data the test
 * has filled in. Callbacks the client registers are kept in slots; the Fire methods call them
 * directly, and the Post methods pass the same work through notices_. A single non-recursive
 * mutex, lock_, guards the scripts, the recorded calls, the slots and the data. Recording takes
 * that mutex itself, so methods record first and lock afterwards, and client callbacks run after
 * it has been released.
 */
#include "Business/tests/support/FakeBusiness.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Posted notices capture this and read the slots under lock_, so the queue is stopped here, while
// those members still exist; they are destroyed only after this body returns.
FakeBusiness::~FakeBusiness() { notices_.Stop(); }

// Sets the fallback answer of an operation, used when no sequence entry and no argument rule
// applies. A second call for the same operation replaces the first.
void FakeBusiness::SetResult(const std::string& operation, long result) {
    std::lock_guard<std::mutex> guard(lock_);
    results_[operation] = result;
}

// Kept apart from results_: RecordBoolCall looks here and not there, so a plain SetResult does not
// change what a bool operation answers.
void FakeBusiness::SetBoolResult(const std::string& operation, bool result) {
    std::lock_guard<std::mutex> guard(lock_);
    boolResults_[operation] = result;
}

// Rules are appended, not replaced. Scripted searches from the back, so a rule added later
// overrides an earlier one that matches the same call, and the earlier one still serves the calls
// the later one does not match.
void FakeBusiness::SetResultFor(const std::string& operation, std::vector<FakeKey> leading,
                                long result) {
    std::lock_guard<std::mutex> guard(lock_);
    rules_.push_back({operation, std::move(leading), result});
}

// Shares the rule list with the long results by storing 1 or 0; RecordBoolCall turns any non-zero
// value back into true.
void FakeBusiness::SetBoolResultFor(const std::string& operation, std::vector<FakeKey> leading,
                                    bool result) {
    SetResultFor(operation, std::move(leading), result ? 1 : 0);
}

// Returns a copy made under the lock, so a test can walk the names while other threads go on
// recording.
std::vector<std::string> FakeBusiness::Calls() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> names;
    for (const FakeCall& call : calls_) names.push_back(call.Operation);
    return names;
}

// Copies the matching calls in the order they were recorded; an operation that was not called
// gives an empty list.
std::vector<FakeCall> FakeBusiness::CallsOf(const std::string& operation) const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<FakeCall> calls;
    for (const FakeCall& call : calls_)
        if (call.Operation == operation) calls.push_back(call);
    return calls;
}

// Searches from the newest call backwards. Without a match the result is a default FakeCall, so a
// test that must tell "not called" from "called" should ask CallCount.
FakeCall FakeBusiness::LastCall(const std::string& operation) const {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto call = calls_.rbegin(); call != calls_.rend(); ++call)
        if (call->Operation == operation) return *call;
    return FakeCall{};
}

// Counts by name alone, so overloads recorded under one name, such as the two GetMonitorWall
// methods, add up to one figure.
int FakeBusiness::CallCount(const std::string& operation) const {
    std::lock_guard<std::mutex> guard(lock_);
    int count = 0;
    for (const auto& call : calls_)
        if (call.Operation == operation) ++count;
    return count;
}

// Forgets the recorded calls but keeps the scripted results, rules and sequences, so a test can
// prepare the fake, clear, and then count just the calls of the step it checks.
void FakeBusiness::ClearCalls() {
    std::lock_guard<std::mutex> guard(lock_);
    calls_.clear();
}

// The latest rule for the call's leading arguments wins, then the operation's result.
bool FakeBusiness::Scripted(const FakeCall& call, long* result) const {
    // Takes no lock: the callers already hold lock_, and locking it again here would deadlock.
    // When nothing matches, *result is left as it was.
    for (auto rule = rules_.rbegin(); rule != rules_.rend(); ++rule) {
        if (rule->operation == call.Operation && call.StartsWith(rule->leading)) {
            *result = rule->result;
            return true;
        }
    }
    return false;
}

// Replaces whatever was left of an earlier sequence. The values are used up by operations that go
// through Answered, which are those of RecordCall and RecordFileQuery; bool operations and
// StartRecordDownload do not look at sequences.
void FakeBusiness::SetResultSequence(const std::string& operation, std::vector<long> results) {
    std::lock_guard<std::mutex> guard(lock_);
    sequences_[operation].assign(results.begin(), results.end());
}

// A pending sequence goes before the rules. With the sequence 5, 6 the first call gets 5, the
// second 6, and the third falls through to Scripted. The caller must hold lock_, since the
// sequence is changed here.
bool FakeBusiness::Answered(const FakeCall& call, long* result) {
    auto sequence = sequences_.find(call.Operation);
    // A used-up sequence stays in the map as an empty queue, so finding the entry is not enough to
    // call front().
    if (sequence != sequences_.end() && !sequence->second.empty()) {
        *result = sequence->second.front();
        sequence->second.pop_front();
        return true;
    }
    return Scripted(call, result);
}

// Chooses the answer in the order sequence, rule, SetResult value, then 0. Lookup and recording
// happen under one lock, so when threads call at the same time the order of the recorded calls
// matches the order in which sequence values were handed out.
long FakeBusiness::RecordCall(FakeCall call) {
    std::lock_guard<std::mutex> guard(lock_);
    long result = 0;
    if (!Answered(call, &result)) {
        auto found = results_.find(call.Operation);
        result = found == results_.end() ? 0 : found->second;
    }
    // Moved last, because the lookups above still read the operation name and the arguments.
    calls_.push_back(std::move(call));
    return result;
}

// Bool counterpart of RecordCall: a matching rule first, then the SetBoolResult value, then a
// default of true for all operations but one. That default lets the client's set-up succeed
// without any scripting.
bool FakeBusiness::RecordBoolCall(FakeCall call) {
    std::lock_guard<std::mutex> guard(lock_);
    long scripted = 0;
    bool result = true;
    // The name and arguments are matched before call is moved into the list below.
    if (Scripted(call, &scripted)) {
        result = scripted != 0;
    } else if (auto found = boolResults_.find(call.Operation); found != boolResults_.end()) {
        result = found->second;
    } else {
        // what an idle business library answers
        result = call.Operation != "SetProcRecordDownloadDataCallback";
    }
    calls_.push_back(std::move(call));
    return result;
}

// Copies an id with its terminator into a caller's buffer. A null buffer gives -5, an empty id -1
// and a buffer that is too short -9; in these cases nothing is written. A 20-character id needs a
// length of at least 21.
long FakeBusiness::CopyId(const std::string& id, char* buffer, int length) {
    if (!buffer) return -5;
    // The id arrives by reference and may be a member that a test changes, so its text is not
    // looked at before the lock is held.
    std::lock_guard<std::mutex> guard(lock_);
    if (id.empty()) return -1;
    // A negative length is caught first, because the cast to size_t would turn it into a huge
    // number and let the copy through.
    if (length < 0 || id.size() + 1 > static_cast<size_t>(length)) return -9;
    std::memcpy(buffer, id.c_str(), id.size() + 1);
    return 0;
}

// Makes a new id from the kind in four decimal digits and a serial in hexadecimal. Kinds 3, 4 and
// 5 get 32 hex digits, 36 characters in all; the other kinds from 1 to 11 get 16, so 20 in all.
// Kind 1 with serial 26 gives 0001000000000000001a. The serial is shared by all kinds, so two ids
// differ in it even when their kinds differ.
std::string FakeBusiness::NextSpaceId(int kind) {
    std::lock_guard<std::mutex> guard(lock_);
    unsigned serial = ++spaceCounter_;
    // The zeroed array makes a kind outside 1 to 11 come back as an empty string, though its
    // serial is used up. Forty bytes hold the longest form, 36 characters and the terminator.
    char text[40] = {};
    if (kind == 3 || kind == 4 || kind == 5)
        std::snprintf(text, sizeof text, "%04d%032x", kind, serial);
    else if (kind >= 1 && kind <= 11)
        std::snprintf(text, sizeof text, "%04d%016x", kind, serial);
    return text;
}

// Looks an id up in one of the keyed caches and copies the item out while the lock is held, so the
// caller's copy is unaffected by later changes. A null id is looked up as the empty string, and a
// miss leaves out untouched.
template <typename Map, typename Item>
bool FakeBusiness::FindIn(const Map& map, const char* id, Item& out) {
    std::lock_guard<std::mutex> guard(lock_);
    auto found = map.find(id ? id : "");
    if (found == map.end()) return false;
    out = found->second;
    return true;
}

// Linear search for caches kept as lists; when several items match, the first one wins. The match
// function runs with lock_ held, so it must not call a method that locks again. A miss leaves out
// untouched.
template <typename List, typename Match, typename Item>
bool FakeBusiness::FindFirst(const List& list, Match match, Item& out) {
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& item : list) {
        if (match(item)) {
            out = item;
            return true;
        }
    }
    return false;
}

// A null id matches nothing, not even an empty field, which differs from FindIn. The field itself
// must be a terminated string.
bool FakeBusiness::Same(const char* field, const char* id) {
    return id && std::strcmp(field, id) == 0;
}

// Delivers one event on the calling thread to the listeners that want its type. It walks a copy of
// the map, so a listener may add or remove listeners from inside its callback without deadlock or
// a broken iterator. The copy holds bare pointers, so listeners have to stay alive until the pass
// is over, even if they are removed meanwhile.
void FakeBusiness::FireDataUpdate(UpdateDataType& event) {
    std::map<long, IDataUpdateListener*> listeners;
    {
        std::lock_guard<std::mutex> guard(lock_);
        listeners = dataListeners_;
    }
    for (const auto& entry : listeners) {
        if (!entry.second->WantsUpdateType(event.DataType)) continue;
        // A non-zero answer unregisters the listener. The erase goes to the real map, not the copy
        // being walked, and needs the lock again because the callback ran without it.
        if (entry.second->OnDataUpdate(&event) != 0) {
            std::lock_guard<std::mutex> guard(lock_);
            dataListeners_.erase(entry.first);
        }
    }
}

// Notifies a copy of the registered listeners outside the lock, as FireDataUpdate does, but
// without a type filter, and no answer unregisters a listener.
void FakeBusiness::FireEncoderOnline(const char* deviceId, int status) {
    std::map<long, IEncoderOnlineListener*> listeners;
    {
        std::lock_guard<std::mutex> guard(lock_);
        listeners = statusListeners_;
    }
    for (const auto& entry : listeners) entry.second->OnEncoderOnline(deviceId, status);
}

// Turns false after RemoveDataUpdateListener, and also after the listener itself answered an event
// with a non-zero value.
bool FakeBusiness::HasDataUpdateListener(long key) const {
    std::lock_guard<std::mutex> guard(lock_);
    return dataListeners_.count(key) != 0;
}

bool FakeBusiness::HasDeviceStatusListener(long key) const {
    std::lock_guard<std::mutex> guard(lock_);
    return statusListeners_.count(key) != 0;
}

// Pattern of the Fire methods that return a value: copy the slot under the lock, release it, then
// call. The callback can therefore call back into the fake, even to register another callback.
// Without a callback the result is -1, which looks the same as a callback that itself returns -1.
// The text goes by reference, so the test sees what the callback does to it.
long FakeBusiness::FireCommonMsg(int type, std::string& text) {
    Slot<CommonMsgCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = CommonMsg;
    }
    return slot.Function ? slot.Function(type, text, slot.User) : -1;
}

// The user pointer given at registration comes back as the last argument; it is copied together
// with the function, so the two always belong to the same registration.
long FakeBusiness::FireSrcReceiveRes(int kind, int result) {
    Slot<SrcReceiveResCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = SrcReceiveRes;
    }
    return slot.Function ? slot.Function(kind, result, slot.User) : -1;
}

long FakeBusiness::FireException(int kind, int code) {
    Slot<ExceptionCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = Exception;
    }
    return slot.Function ? slot.Function(kind, code, slot.User) : -1;
}

// Several notices share the ChannelStatusCallback type, but each has its own slot, so a callback
// registered for playback is not reached from here.
long FakeBusiness::FireRealPlayStatus(long handle, int status) {
    Slot<ChannelStatusCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = RealPlayStatus;
    }
    return slot.Function ? slot.Function(handle, status, slot.User) : -1;
}

// The info is handed over by reference, so changes the callback makes to it are visible to the
// test afterwards.
long FakeBusiness::FireRealPlayGrab(KvDOMAIN::GrabDeviceInfo& info) {
    Slot<RealPlayGrabCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = RealPlayGrab;
    }
    return slot.Function ? slot.Function(info, slot.User) : -1;
}

long FakeBusiness::FirePlaybackStatus(long handle, int status) {
    Slot<ChannelStatusCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = PlaybackStatus;
    }
    return slot.Function ? slot.Function(handle, status, slot.User) : -1;
}

// Reaches the callback set with SetProcDownloadStatusCallback; the data callback given to
// StartRecordDownload is separate and is driven by FeedDownloadData.
long FakeBusiness::FireDownloadStatus(long handle, int status) {
    Slot<ChannelStatusCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = DownloadStatus;
    }
    return slot.Function ? slot.Function(handle, status, slot.User) : -1;
}

long FakeBusiness::FireVideoCmpDownloadStatus(long handle, int status) {
    Slot<ChannelStatusCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = VideoCmpDownloadStatus;
    }
    return slot.Function ? slot.Function(handle, status, slot.User) : -1;
}

// The first handle selects the slot and the second is what the callback receives, so a test can
// make them differ. If nothing is registered for the play handle, the frame is dropped without a
// sign, since there is no return value.
void FakeBusiness::FireYUV(long playHandle, long handle, const char* data, unsigned int length,
                           long width, long height) {
    Slot<YUVCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto found = YUVSlots.find(playHandle);
        // On a miss the default slot stays, and the null check on its Function below turns the
        // call into a no-op.
        if (found != YUVSlots.end()) slot = found->second;
    }
    if (slot.Function) slot.Function(handle, data, length, width, height, slot.User);
}

// Uses the one callback registered for all downloads and does not check the handle against
// DownloadData, unlike FeedDownloadData.
long FakeBusiness::FireRecordDownloadData(long handle, unsigned long kind, unsigned char* data,
                                          unsigned long length) {
    Slot<RecordDownloadDataCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = RecordDownloadData;
    }
    return slot.Function ? slot.Function(handle, kind, data, length, slot.User) : -1;
}

// The query slot picks the callback and is not passed on; the callback gets the camera, the
// numbers, the rows and its user pointer. A slot without a registration gives -1. The rows go by
// reference, so the callback may change or empty the test's vector.
long FakeBusiness::FireRecordInfo(int querySlot, const char* cameraId, int request, int value,
                                  int total, std::vector<KvDOMAIN::RecordInfo>& rows) {
    Slot<RecordInfoCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto found = RecordInfoSlots.find(querySlot);
        if (found != RecordInfoSlots.end()) slot = found->second;
    }
    return slot.Function ? slot.Function(cameraId, request, value, total, rows, slot.User) : -1;
}

// Works like FireRecordInfo but on its own map, so slot 2 for marks and slot 2 for records are
// separate registrations.
long FakeBusiness::FireRecordMark(int querySlot, const char* cameraId, int request, int value,
                                  int total, std::vector<KvDOMAIN::RecordMark>& rows) {
    Slot<RecordMarkCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto found = RecordMarkSlots.find(querySlot);
        if (found != RecordMarkSlots.end()) slot = found->second;
    }
    return slot.Function ? slot.Function(cameraId, request, value, total, rows, slot.User) : -1;
}

long FakeBusiness::FireAlarmNotify(int code, KvDOMAIN::ClientTriggerInfo& info) {
    Slot<AlarmNotifyCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = AlarmNotify;
    }
    return slot.Function ? slot.Function(code, info, slot.User) : -1;
}

// The two strings are this method's own copies, so whatever the callback does to them cannot reach
// the caller.
long FakeBusiness::FireGPSInfo(std::string first, std::string second) {
    Slot<GPSInfoCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = GPSInfo;
    }
    return slot.Function ? slot.Function(first, second, slot.User) : -1;
}

// The list is the caller's own vector, passed by reference, so it must stay valid until the
// callback has returned.
long FakeBusiness::FireDecStrategySynNotify(int first, int second,
                                            std::vector<KvDOMAIN::DecStrategySyncInfo>& list) {
    Slot<DecStrategySynNotifyCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = DecStrategySynNotify;
    }
    return slot.Function ? slot.Function(first, second, list, slot.User) : -1;
}

long FakeBusiness::FireDecOnWallServerStatus(int status) {
    Slot<DecOnWallServerStatusCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = DecOnWallServerStatus;
    }
    return slot.Function ? slot.Function(status, slot.User) : -1;
}

// Takes the info by value, so the callback works on a copy and a test can fire the same object
// several times.
long FakeBusiness::FireClientUserReLogin(KvDOMAIN::ClientUserReLoginInfo info) {
    Slot<ClientUserReLoginCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = ClientUserReLogin;
    }
    return slot.Function ? slot.Function(info, slot.User) : -1;
}

// Calls the registered callback with exactly these values and changes nothing else: the fake does
// not log out by itself.
long FakeBusiness::FireForceUserOffline(int minutes, int reason) {
    Slot<ForceUserOfflineCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = ForceUserOffline;
    }
    return slot.Function ? slot.Function(minutes, reason, slot.User) : -1;
}

// Separate from FireDataUpdate: this one reaches the single DataUpdateNotify callback, the other
// the listeners added with AddDataUpdateListener.
long FakeBusiness::FireDataUpdateNotify(int module, int operation, int dataType) {
    Slot<DataUpdateNotifyCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = DataUpdateNotify;
    }
    return slot.Function ? slot.Function(module, operation, dataType, slot.User) : -1;
}

// Informs the callback alone. The camera's EmergencyState in the cache changes through
// SetCameraEmergencyStatus and the two reset methods.
long FakeBusiness::FireEmergency(const char* cameraId, int state) {
    Slot<EmergencyCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = Emergency;
    }
    return slot.Function ? slot.Function(cameraId, state, slot.User) : -1;
}

// The text goes by reference to the callback, and without a callback it is left as it was.
long FakeBusiness::FireMonitorWallResUsage(int kind, int result, std::string& text) {
    Slot<MonitorWallResUsageCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = MonitorWallResUsage;
    }
    return slot.Function ? slot.Function(kind, result, text, slot.User) : -1;
}

long FakeBusiness::FireTalkbackStatus(long handle, int status) {
    Slot<ChannelStatusCallback> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        slot = TalkbackStatus;
    }
    return slot.Function ? slot.Function(handle, status, slot.User) : -1;
}

// Queues a FireRecordInfo call. The lambda holds its own copies of the camera id and the rows, so
// the caller's variables may be gone when it runs. It is mutable because FireRecordInfo takes the
// rows by non-const reference. The callback's return value is dropped.
void FakeBusiness::PostRecordInfo(int querySlot, const std::string& cameraId, int request,
                                  int value, int total, std::vector<KvDOMAIN::RecordInfo> rows) {
    notices_.Post([=]() mutable {
        FireRecordInfo(querySlot, cameraId.c_str(), request, value, total, rows);
    });
}

// Same ownership as in PostRecordInfo. The camera id is copied as a string, and c_str() is taken
// when the notice runs, so the pointer is valid during the callback.
void FakeBusiness::PostRecordMark(int querySlot, const std::string& cameraId, int request,
                                  int value, int total, std::vector<KvDOMAIN::RecordMark> rows) {
    notices_.Post([=]() mutable {
        FireRecordMark(querySlot, cameraId.c_str(), request, value, total, rows);
    });
}

// The slot is read when the notice runs, not when it is posted, so a callback registered or
// replaced in between is the one that gets called.
void FakeBusiness::PostPlaybackStatus(long handle, int status) {
    notices_.Post([=] { FirePlaybackStatus(handle, status); });
}

// Captures the two numbers and this, which is why the destructor has to stop the queue.
void FakeBusiness::PostDownloadStatus(long handle, int status) {
    notices_.Post([=] { FireDownloadStatus(handle, status); });
}

// If no talkback callback is registered by the time it runs, the notice ends with a -1 that nobody
// sees.
void FakeBusiness::PostTalkbackStatus(long handle, int status) {
    notices_.Post([=] { FireTalkbackStatus(handle, status); });
}

// Stricter than the other setters: a null callback or null user is refused with false and the
// earlier registration stays in place, so null cannot be used to clear this slot. The attempt is
// recorded all the same.
bool FakeBusiness::SetTalkbackStatusCallback(ChannelStatusCallback callback, void* user) {
    const bool result = RecordBool("SetTalkbackStatusCallback", callback, user);
    if (!callback || !user) return false;
    std::lock_guard<std::mutex> guard(lock_);
    TalkbackStatus = {callback, user};
    return result;
}

// Pattern of the callback setters: record first, because recording locks lock_ itself, then store
// function and user together. The slot is filled even if the scripted answer is false. A null
// callback clears it, after which the matching Fire method returns -1.
bool FakeBusiness::SetCommonMsgCallback(CommonMsgCallback callback, void* user) {
    bool result = RecordBool("SetCommonMsgCallback", callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    CommonMsg = {callback, user};
    return result;
}

bool FakeBusiness::SetProcSrcReceiveResCallbackCallback(SrcReceiveResCallback callback,
                                                        void* user) {
    bool result = RecordBool("SetProcSrcReceiveResCallbackCallback", callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    SrcReceiveRes = {callback, user};
    return result;
}

bool FakeBusiness::SetProcExceptionCallback(ExceptionCallback callback, void* user) {
    bool result = RecordBool("SetProcExceptionCallback", callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    Exception = {callback, user};
    return result;
}

bool FakeBusiness::SetProcRealPlayStatusCallback(ChannelStatusCallback callback, void* user) {
    bool result = RecordBool("SetProcRealPlayStatusCallback", callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    RealPlayStatus = {callback, user};
    return result;
}

// Replaces the single grab callback, which serves all play handles; the YUV callback, by contrast,
// is kept per handle.
bool FakeBusiness::SetProcRealPlayGrabCallback(RealPlayGrabCallback callback, void* user) {
    bool result = RecordBool("SetProcRealPlayGrabCallback", callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    RealPlayGrab = {callback, user};
    return result;
}

bool FakeBusiness::SetProcPlaybackStatusCallback(ChannelStatusCallback callback, void* user) {
    bool result = RecordBool("SetProcPlaybackStatusCallback", callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    PlaybackStatus = {callback, user};
    return result;
}

bool FakeBusiness::SetProcDownloadStatusCallback(ChannelStatusCallback callback, void* user) {
    bool result = RecordBool("SetProcDownloadStatusCallback", callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    DownloadStatus = {callback, user};
    return result;
}

// Has its own slot beside the plain download status, so registering one does not disturb the
// other.
bool FakeBusiness::SetProcVideoCmpDownloadStatusCallback(ChannelStatusCallback callback,
                                                         void* user) {
    bool result = RecordBool("SetProcVideoCmpDownloadStatusCallback", callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    VideoCmpDownloadStatus = {callback, user};
    return result;
}

// One slot per play handle: a second registration for a handle replaces the first and leaves other
// handles alone. Passing a null callback keeps the map entry but makes FireYUV do nothing for it.
bool FakeBusiness::SetProcYUVCallback(long playHandle, YUVCallback callback, void* user) {
    bool result = RecordBool("SetProcYUVCallback", playHandle, callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    YUVSlots[playHandle] = {callback, user};
    return result;
}

// The one operation that answers false when nothing is scripted, see RecordBoolCall. The callback
// is stored regardless, so FireRecordDownloadData works after that false.
bool FakeBusiness::SetProcRecordDownloadDataCallback(RecordDownloadDataCallback callback,
                                                     void* user) {
    bool result = RecordBool("SetProcRecordDownloadDataCallback", callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    RecordDownloadData = {callback, user};
    return result;
}

// The slot number ties a callback to later notices: FireRecordInfo and PostRecordInfo must be
// given the same number to reach it.
bool FakeBusiness::SetProcRecordInfoCallback(int slot, RecordInfoCallback callback, void* user) {
    bool result = RecordBool("SetProcRecordInfoCallback", slot, callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    RecordInfoSlots[slot] = {callback, user};
    return result;
}

// Stored by slot number like the record callback, but in RecordMarkSlots, so clearing one leaves
// the other registered.
bool FakeBusiness::SetProcRecordMarkCallback(int slot, RecordMarkCallback callback, void* user) {
    bool result = RecordBool("SetProcRecordMarkCallback", slot, callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    RecordMarkSlots[slot] = {callback, user};
    return result;
}

bool FakeBusiness::SetProcAlarmNotifyCallback(AlarmNotifyCallback callback, void* user) {
    bool result = RecordBool("SetProcAlarmNotifyCallback", callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    AlarmNotify = {callback, user};
    return result;
}

// The recorded name ends in CallBack with a capital B, unlike most of the setters; a script or
// count must spell it the same way to match.
bool FakeBusiness::SetGPSInfoCallBack(GPSInfoCallback callback, void* user) {
    bool result = RecordBool("SetGPSInfoCallBack", callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    GPSInfo = {callback, user};
    return result;
}

bool FakeBusiness::SetProcDecStrategySynNotifyCallback(DecStrategySynNotifyCallback callback,
                                                       void* user) {
    bool result = RecordBool("SetProcDecStrategySynNotifyCallback", callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    DecStrategySynNotify = {callback, user};
    return result;
}

bool FakeBusiness::SetProcDecOnWallServerStatusCallback(DecOnWallServerStatusCallback callback,
                                                        void* user) {
    bool result = RecordBool("SetProcDecOnWallServerStatusCallback", callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    DecOnWallServerStatus = {callback, user};
    return result;
}

bool FakeBusiness::SetProcClientUserReLoginCallback(ClientUserReLoginCallback callback,
                                                    void* user) {
    bool result = RecordBool("SetProcClientUserReLoginCallback", callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    ClientUserReLogin = {callback, user};
    return result;
}

bool FakeBusiness::SetProcForceUserOfflineCallback(ForceUserOfflineCallback callback, void* user) {
    bool result = RecordBool("SetProcForceUserOfflineCallback", callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    ForceUserOffline = {callback, user};
    return result;
}

// Recorded under a name that ends in CallBack, which scripts have to match exactly.
bool FakeBusiness::SetDataUpdateNotifyCallBack(DataUpdateNotifyCallback callback, void* user) {
    bool result = RecordBool("SetDataUpdateNotifyCallBack", callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    DataUpdateNotify = {callback, user};
    return result;
}

bool FakeBusiness::SetProcEmergencyCallback(EmergencyCallback callback, void* user) {
    bool result = RecordBool("SetProcEmergencyCallback", callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    Emergency = {callback, user};
    return result;
}

bool FakeBusiness::SetProcMonitorWallResUsageCallback(MonitorWallResUsageCallback callback,
                                                      void* user) {
    bool result = RecordBool("SetProcMonitorWallResUsageCallback", callback, user);
    std::lock_guard<std::mutex> guard(lock_);
    MonitorWallResUsage = {callback, user};
    return result;
}

// Typical of the many operations that just record: no state changes, and the answer is the
// scripted one, or 0 if there is none.
long FakeBusiness::CreateServer(int protocol, int mediaPort, const char* localIp, int reserved) {
    return Record("CreateServer", protocol, mediaPort, localIp, reserved);
}

long FakeBusiness::DestroyServer() { return Record("DestroyServer"); }

// Remembers the name and password for GetMyUserName when the login is answered with 0 or more. The
// unscripted answer 0 therefore counts as success, while a scripted -1 leaves the earlier values
// in place. A null is remembered as an empty string.
long FakeBusiness::Login(const char* serverIp, int port, const char* userName,
                         const char* password) {
    long result = Record("Login", serverIp, port, userName, password);
    if (result >= 0) {
        std::lock_guard<std::mutex> guard(lock_);
        UserName = userName ? userName : "";
        Password = password ? password : "";
    }
    return result;
}

long FakeBusiness::QueryUserIDInfo() { return Record("QueryUserIDInfo"); }

long FakeBusiness::QueryMonitorWall() { return Record("QueryMonitorWall"); }

// The outcome depends on PlatformId and the buffer, not on the script: the recorded call's result
// is thrown away and CopyId decides. To make it fail, empty PlatformId or pass a short buffer.
// OutArg holds the buffer's place among the recorded arguments.
long FakeBusiness::GetPlatformId(char* buffer, int length) {
    Record("GetPlatformId", kvfake::OutArg{}, length);
    return CopyId(PlatformId, buffer, length);
}

// Decided by CopyId in the same way as GetPlatformId, so a result scripted for this operation has
// no effect.
long FakeBusiness::GetUserId(char* buffer, int length) {
    Record("GetUserId", kvfake::OutArg{}, length);
    return CopyId(UserId, buffer, length);
}

long FakeBusiness::Logout() { return Record("Logout"); }

// Gives back what the last successful Login stored, or what a test put in these members; Logout
// does not clear them.
void FakeBusiness::GetMyUserName(std::string& userName, std::string& password) {
    Record("GetMyUserName", kvfake::OutArg{}, kvfake::OutArg{});
    std::lock_guard<std::mutex> guard(lock_);
    userName = UserName;
    password = Password;
}

long FakeBusiness::KeepAlive(int interval, int count) {
    return Record("KeepAlive", interval, count);
}

long FakeBusiness::StartReconnect(bool on) { return Record("StartReconnect", on); }

long FakeBusiness::StartAlarmReconnect(bool on) { return Record("StartAlarmReconnect", on); }

// Fills info from AlarmService even when a failing result is scripted, so a test can check that
// the client looks at the result. The recording comes first and sees info as the caller passed it.
long FakeBusiness::GetAlarmCenterSvrAddrInfo(KvDOMAIN::ServiceImplInfo& info) {
    const long result = Record("GetAlarmCenterSvrAddrInfo", info);
    std::lock_guard<std::mutex> guard(lock_);
    info = AlarmService;
    return result;
}

// Unlike the alarm centre query, this does not fill info from any stored value; the caller keeps
// what it passed in.
long FakeBusiness::QueryWebSvrAddrInfo(KvDOMAIN::WebServiceImplInfo& info) {
    return Record("QueryWebSvrAddrInfo", info);
}

// Does not store the name and password, so GetMyUserName still returns those of Login.
long FakeBusiness::LoginALarmMgr(const char* serverIp, int port, const char* userName,
                                 const char* password) {
    return Record("LoginALarmMgr", serverIp, port, userName, password);
}

long FakeBusiness::LogoutAlarmMgr() { return Record("LogoutAlarmMgr"); }

long FakeBusiness::SubscribeGPSInfo(std::string cameraId, int on) {
    return Record("SubscribeGPSInfo", cameraId, on);
}

long FakeBusiness::QueryDeviceStatus() { return Record("QueryDeviceStatus"); }

long FakeBusiness::QueryDepartment() { return Record("QueryDepartment"); }

long FakeBusiness::QueryCamera() { return Record("QueryCamera"); }

// Hands out a new id unless a non-zero result is scripted, in which case that result is returned
// and no serial is used. A kind outside 1 to 11 succeeds with an empty string if the buffer has
// room for the terminator.
long FakeBusiness::GetSpaceNum(int kind, char* buffer, int length) {
    long result = Record("GetSpaceNum", kind, kvfake::OutArg{}, length);
    if (result != 0) return result;
    std::string id = NextSpaceId(kind);
    // Room for the terminator is required: a 36-character id needs a length of 37. The comparison
    // is signed, so zero and negative lengths fail too. The serial is already spent at this point,
    // and the next call gets the following one.
    if (!buffer || static_cast<int>(id.size()) >= length) return -9;
    std::memcpy(buffer, id.c_str(), id.size() + 1);
    return 0;
}

long FakeBusiness::SetReconnectInfo(bool enable, unsigned int interval) {
    return Record("SetReconnectInfo", enable, interval);
}

// Returns 0 for each start unless scripted. A test that opens several streams and needs distinct
// handles can script them, for example with SetResultSequence.
long FakeBusiness::StartRealPlay(const char* cameraId, long hwnd, void* rawDataCallback,
                                 void* user) {
    return Record("StartRealPlay", cameraId, hwnd, rawDataCallback, user);
}

long FakeBusiness::StopRealPlay(long playHandle) { return Record("StopRealPlay", playHandle); }

// The figures and the result are independent: the size is filled in if Streams has an entry for
// the handle, even when a failure is scripted, and stays as the caller set it if there is none.
long FakeBusiness::GetVideoResolution(long playHandle, Kv_VIDEO_RESOLUSTION& resolution) {
    const long result = Record("GetVideoResolution", playHandle, kvfake::OutArg{});
    StreamFigures figures;
    if (FindStream(playHandle, figures)) {
        resolution.Width = figures.width;
        resolution.Height = figures.height;
    }
    return result;
}

// Takes the rate from the same Streams entry as the resolution; an unknown handle leaves fps
// unchanged while the result can still be 0.
long FakeBusiness::GetPlayFPS(long playHandle, float& fps) {
    const long result = Record("GetPlayFPS", playHandle, kvfake::OutArg{});
    StreamFigures figures;
    if (FindStream(playHandle, figures)) fps = figures.fps;
    return result;
}

// An unknown handle leaves kbps unchanged, as GetPlayFPS does with its rate.
long FakeBusiness::GetVideoKBPS(long playHandle, float& kbps) {
    const long result = Record("GetVideoKBPS", playHandle, kvfake::OutArg{});
    StreamFigures figures;
    if (FindStream(playHandle, figures)) kbps = figures.kbps;
    return result;
}

// Locks on its own, so it is called after recording and without the lock held. The entry is
// copied, so the getters can use it after the lock is released.
bool FakeBusiness::FindStream(long playHandle, StreamFigures& figures) const {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = Streams.find(playHandle);
    if (found == Streams.end()) return false;
    figures = found->second;
    return true;
}

// The output parameter is not written, even for a handle that has an entry in Streams; a caller
// sees the value it passed in.
long FakeBusiness::GetDecodeFPS(long playHandle, float& /*fps*/) {
    return Record("GetDecodeFPS", playHandle, kvfake::OutArg{});
}

// Both overloads are recorded under the same name with different argument positions. Counting from
// 0, the data callback is argument 4 here, after the record list, and argument 3 in the shorter
// overload.
long FakeBusiness::StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                                 std::list<HLV_DATA_TYPE::RECORD_INFO>& records, void* dataCallback,
                                 void* user) {
    return Record("StartPlayback", record, position, hwnd, records, dataCallback, user);
}

long FakeBusiness::StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                                 void* dataCallback, void* user) {
    return Record("StartPlayback", record, position, hwnd, dataCallback, user);
}

long FakeBusiness::StopPlayback(long handle) { return Record("StopPlayback", handle); }

// Does its own recording because the default differs: without a rule or a SetResult value each
// start gets a fresh handle, where RecordCall would answer 0. Sequences are not looked at. The
// data callback is kept under the handle for FeedDownloadData, and the OnDownloadStarted hook is
// told last.
long FakeBusiness::StartRecordDownload(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position,
                                       void* dataCallback, void* user) {
    FakeCall call{"StartRecordDownload",
                  {kvfake::ToArg(record), kvfake::ToArg(position), kvfake::ToArg(dataCallback),
                   kvfake::ToArg(user)}};
    long result = 0;
    std::function<void(long)> started;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!Scripted(call, &result)) {
            auto found = results_.find(call.Operation);
            // A scripted value leaves the counter alone: after handle 3, a start scripted to 50
            // returns 50, and the next unscripted one gets 4.
            result = found == results_.end() ? ++lastDownloadHandle_ : found->second;
        }
        // Failed starts register nothing. The void pointer is cast back to a function pointer, so
        // the caller must have passed a function of the DownloadDataFunction type, or null, which
        // FeedDownloadData then refuses. A handle that is returned twice keeps the latest
        // callback.
        if (result >= 0)
            DownloadData[result] = {reinterpret_cast<DownloadDataFunction>(dataCallback), user};
        calls_.push_back(std::move(call));
        // The hook is copied under the lock and called after it is released, so it may call
        // FeedDownloadData for the new handle at once; that method takes lock_ and finds the
        // callback already registered.
        started = OnDownloadStarted;
    }
    if (result >= 0 && started) started(result);
    return result;
}

// Plays the library's part in a download by passing a block to the callback given at the start, on
// the calling thread. It returns -1 for an unknown handle or a null callback, otherwise 0; what
// the callback makes of the data is not reported.
long FakeBusiness::FeedDownloadData(long handle, const char* data, int length) {
    Slot<DownloadDataFunction> slot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto found = DownloadData.find(handle);
        if (found == DownloadData.end()) return -1;
        slot = found->second;
    }
    if (slot.Function == nullptr) return -1;
    // Called without the lock, so the callback may stop this download or start another from
    // inside.
    slot.Function(handle, 0, 0, data, length, slot.User);
    return 0;
}

// Records the stop and leaves the DownloadData entry in place, so a test can still feed data after
// it, as if a late block arrived.
long FakeBusiness::StopRecordDownload(long handle) { return Record("StopRecordDownload", handle); }

long FakeBusiness::RecordStart(long playHandle, char* path) {
    return Record("RecordStart", playHandle, path);
}

long FakeBusiness::RecordStop(long playHandle) { return Record("RecordStop", playHandle); }

long FakeBusiness::AudioStart(long playHandle) { return Record("AudioStart", playHandle); }

long FakeBusiness::AudioStop(long playHandle) { return Record("AudioStop", playHandle); }

// Answers true whatever is scripted, because the recorded result is not used; AudioStart and
// AudioStop do not influence it.
bool FakeBusiness::IsOpenAudio(long playHandle) {
    Record("IsOpenAudio", playHandle);
    return true;
}

long FakeBusiness::CapturePic(long playHandle, char* path) {
    return Record("CapturePic", playHandle, path);
}

long FakeBusiness::PlaybackControl(long handle, HLV_DATA_TYPE::MediaControl& control) {
    return Record("PlaybackControl", handle, control);
}

long FakeBusiness::RecordDownloadCtrl(long handle, HLV_DATA_TYPE::MediaControl& control) {
    return Record("RecordDownloadCtrl", handle, control);
}

// Differs from RecordCall in its default: an unscripted query gets a new handle from
// lastQueryHandle_, so queries running side by side can be told apart. Sequences and rules still
// go first. No rows are sent from here; a test delivers them with FireRecordInfo or PostRecordInfo
// on the same slot.
long FakeBusiness::RecordFileQuery(int slot, HLV_DATA_TYPE::RECORD_FILECOND* condition) {
    FakeCall call{"RecordFileQuery", {kvfake::ToArg(slot), kvfake::ToArg(condition)}};
    std::lock_guard<std::mutex> guard(lock_);
    long result = 0;
    if (!Answered(call, &result)) {
        auto found = results_.find(call.Operation);
        result = found == results_.end() ? ++lastQueryHandle_ : found->second;
    }
    calls_.push_back(std::move(call));
    return result;
}

// Goes through the common path, so an unscripted mark query answers 0 each time and not a new
// handle as RecordFileQuery does.
long FakeBusiness::RecordMarkQuery(int slot, HLV_DATA_TYPE::RECORD_MARKCOND* condition) {
    return Record("RecordMarkQuery", slot, condition);
}

long FakeBusiness::UploadRecordMark(KvDOMAIN::RecordMark& mark) {
    return Record("UploadRecordMark", mark);
}

long FakeBusiness::DeleteRecordMark(const char* markId) {
    return Record("DeleteRecordMark", markId);
}

// The camera id is the first argument, so SetResultFor can make one camera refuse while the others
// still answer 0.
long FakeBusiness::PTZControl(const char* cameraId, int command, int speed) {
    return Record("PTZControl", cameraId, command, speed);
}

long FakeBusiness::PTZPreset(const char* cameraId, int command, int preset) {
    return Record("PTZPreset", cameraId, command, preset);
}

long FakeBusiness::PTZCruise(const char* cameraId, int command, int cruise, int value) {
    return Record("PTZCruise", cameraId, command, cruise, value);
}

long FakeBusiness::PTZTrack(const char* cameraId, int command, int track) {
    return Record("PTZTrack", cameraId, command, track);
}

long FakeBusiness::PTZScan(const char* cameraId, int command, int scan, int value) {
    return Record("PTZScan", cameraId, command, scan, value);
}

// Appends the alarm types to what the list already holds. The return value is the scripted result,
// not the number of entries: with three types and no script it is 0.
int FakeBusiness::ReadAlarmTypeInfo(std::vector<ALARM_TYPE_INFO>& list) {
    const long result = Record("ReadAlarmTypeInfo", list);
    std::lock_guard<std::mutex> guard(lock_);
    list.insert(list.end(), AlarmTypes.begin(), AlarmTypes.end());
    return static_cast<int>(result);
}

long FakeBusiness::QuerySceneDir() { return Record("QuerySceneDir"); }

// Leaves Scenes as they are, so a later GetSceneRsrc does not show the upload. A test that wants
// the change visible edits Scenes itself.
long FakeBusiness::UploadScene(int operation, std::vector<KvDOMAIN::Scene>& scenes) {
    return Record("UploadScene", operation, scenes);
}

long FakeBusiness::UploadSceneCamera(int operation, std::vector<KvDOMAIN::Scene_Camera>& members) {
    return Record("UploadSceneCamera", operation, members);
}

long FakeBusiness::QueryCustomGroupDirInfo() { return Record("QueryCustomGroupDirInfo"); }

// CustomGroups is not updated by the upload, so what GetCustomGroupRsrc returns stays the same.
long FakeBusiness::UploadCustomGroup(int operation, std::vector<KvDOMAIN::CustomGroup>& groups) {
    return Record("UploadCustomGroup", operation, groups);
}

long FakeBusiness::UploadCustomGroupCamera(int operation,
                                           std::vector<KvDOMAIN::Group_Camera>& members) {
    return Record("UploadCustomGroupCamera", operation, members);
}

long FakeBusiness::QueryCustomGroupTempDir() { return Record("QueryCustomGroupTempDir"); }

long FakeBusiness::QueryCustomGroupTemp(const char* id) {
    return Record("QueryCustomGroupTemp", id);
}

long FakeBusiness::QueryPrivilege(int queryType) { return Record("QueryPrivilege", queryType); }

long FakeBusiness::QueryDecOutChann() { return Record("QueryDecOutChann"); }

long FakeBusiness::QueryDecStrategy() { return Record("QueryDecStrategy"); }

// Leaves DecStrategies alone; the same holds for the add and delete operations that follow.
// GetDecStrategy keeps returning what the test put there.
long FakeBusiness::UploadDecStrategy(KvDOMAIN::DecStrategy& strategy) {
    return Record("UploadDecStrategy", strategy);
}

long FakeBusiness::AddDecStrategy(KvDOMAIN::DecStrategy& strategy) {
    return Record("AddDecStrategy", strategy);
}

long FakeBusiness::AddSpecDecOutTour(KvDOMAIN::SpecDecOutTour& tour) {
    return Record("AddSpecDecOutTour", tour);
}

long FakeBusiness::AddSpecDecDisTourList(KvDOMAIN::SpecDecDisTourList& list) {
    return Record("AddSpecDecDisTourList", list);
}

// Recorded as DelDecStrategy, while the method taking a character pointer is recorded as
// DeleteDecStrategy. They are scripted and counted separately.
long FakeBusiness::DelDecStrategy(std::string strategyId) {
    return Record("DelDecStrategy", strategyId);
}

long FakeBusiness::DelDecOutTour(KvDOMAIN::SpecDecOutTourID& tourId) {
    return Record("DelDecOutTour", tourId);
}

long FakeBusiness::DelDecDisTourList(KvDOMAIN::SpecDecDisTourIDList& idList) {
    return Record("DelDecDisTourList", idList);
}

long FakeBusiness::UpdateDecOutStrategyPos(std::string strategyId, std::string outputId,
                                           HLV_DATA_TYPE::HLV_RECT rect) {
    return Record("UpdateDecOutStrategyPos", strategyId, outputId, rect);
}

long FakeBusiness::DeleteDecStrategy(const char* strategyId) {
    return Record("DeleteDecStrategy", strategyId);
}

long FakeBusiness::StartDecStrategy(const char* strategyId) {
    return Record("StartDecStrategy", strategyId);
}

long FakeBusiness::StopDecStrategy(const char* strategyId) {
    return Record("StopDecStrategy", strategyId);
}

// The list, the flag and the text are recorded in this order, so a rule on leading arguments
// starts with the list.
long FakeBusiness::ReplaceDecDisTourList(const KvDOMAIN::SpecDecDisTourList& list, bool flag,
                                         std::string text) {
    return Record("ReplaceDecDisTourList", list, flag, text);
}

long FakeBusiness::SetSpecDecDisStrategyAutoDec(const KvDOMAIN::SpecDecDisStrategyID& strategyId,
                                                bool on) {
    return Record("SetSpecDecDisStrategyAutoDec", strategyId, on);
}

long FakeBusiness::Subscribe(int type, bool on) { return Record("Subscribe", type, on); }

// Nothing is written back to text here, although it is passed by non-const reference.
long FakeBusiness::LockVideoChannel(long playHandle, bool lock, std::string& text) {
    return Record("LockVideoChannel", playHandle, lock, text);
}

long FakeBusiness::RequestEmergency(const char* cameraId, long value, bool on) {
    return Record("RequestEmergency", cameraId, value, on);
}

// A start that succeeds makes the camera the running talkback's, a stop that succeeds ends
// it, as the business library's do.
long FakeBusiness::StartTalkBack(const char* deviceId) {
    const long result = Record("StartTalkBack", deviceId);
    // The unscripted 0 counts as success. A null device id is recorded, but the earlier talkback
    // device stays.
    if (result >= 0 && deviceId != nullptr) {
        std::lock_guard<std::mutex> guard(lock_);
        TalkbackDeviceId = deviceId;
    }
    return result;
}

long FakeBusiness::StopTalkBack() {
    const long result = Record("StopTalkBack");
    // Only an exact 0 ends the talkback, whereas a start accepts 0 and above. With a scripted 1
    // the device stays and IsStartTalkBack goes on answering true.
    if (result == 0) {
        std::lock_guard<std::mutex> guard(lock_);
        TalkbackDeviceId.clear();
    }
    return result;
}

// The answer comes from TalkbackDeviceId and not from the script, so it follows StartTalkBack and
// StopTalkBack, or whatever a test assigns.
bool FakeBusiness::IsStartTalkBack(char* deviceId, int length) {
    Record("IsStartTalkBack", kvfake::OutArg{}, length);
    std::lock_guard<std::mutex> guard(lock_);
    if (TalkbackDeviceId.empty()) return false;
    // A null or short buffer is left untouched while the answer is still true. A 20-character id
    // needs a length of 21 or more.
    if (deviceId && length > static_cast<int>(TalkbackDeviceId.size()))
        std::memcpy(deviceId, TalkbackDeviceId.c_str(), TalkbackDeviceId.size() + 1);
    return true;
}

void FakeBusiness::ResetOnlineStatus() { Record("ResetOnlineStatus"); }

void FakeBusiness::StopProcOnlineStatus() { Record("StopProcOnlineStatus"); }

// A map insert keeps entries the caller already has: an id present in both retains the caller's
// department. Recording comes before the fill, so it sees the map as it was passed in.
void FakeBusiness::GetDepartmentRsrc(std::map<std::string, KvDOMAIN::Department>& departments) {
    Record("GetDepartmentRsrc", departments);
    std::lock_guard<std::mutex> guard(lock_);
    departments.insert(Departments.begin(), Departments.end());
}

// The cache alone decides; a false scripted for this operation is ignored, which is not so for
// GetCamera.
bool FakeBusiness::GetDepartment(const char* id, KvDOMAIN::Department& department) {
    Record("GetDepartment", id, department);
    return FindIn(Departments, id, department);
}

// Adds the cached cameras without replacing ids the caller's map already contains. A camera hidden
// from GetCamera by a script still appears here.
void FakeBusiness::GetCamerRsrc(std::map<std::string, KvDOMAIN::Camera>& cameras) {
    Record("GetCamerRsrc", cameras);
    std::lock_guard<std::mutex> guard(lock_);
    cameras.insert(Cameras.begin(), Cameras.end());
}

bool FakeBusiness::GetCamera(const char* id, KvDOMAIN::Camera& camera) {
    // A scripted false for an id hides that camera of the cache.
    const bool answered = RecordBool("GetCamera", id, kvfake::OutArg{});
    // The unscripted answer is true, so normally the cache decides. A hidden camera skips the
    // lookup and leaves the output as it was; a scripted true cannot produce a camera that is not
    // in Cameras.
    return answered && FindIn(Cameras, id, camera);
}

// Callers have to read asset on false; on true nothing was found and it keeps its earlier content.
bool FakeBusiness::GetCameraAsset(const char* cameraId, KvDOMAIN::AssetInfo& asset) {
    Record("GetCameraAsset", cameraId, asset);
    // false when found, as the business library answers
    return !FindIn(Assets, cameraId, asset);
}

// Changes the cached camera, so the next GetCamera returns the new state. An id that is not in the
// cache is recorded and otherwise ignored.
void FakeBusiness::SetCameraEmergencyStatus(const char* cameraId, int state) {
    Record("SetCameraEmergencyStatus", cameraId, state);
    std::lock_guard<std::mutex> guard(lock_);
    auto found = Cameras.find(cameraId ? cameraId : "");
    if (found != Cameras.end()) found->second.EmergencyState = state;
}

// Puts all cached cameras back to -1, the same value the single reset uses.
void FakeBusiness::ResetAllCameraEmergencyStatus() {
    Record("ResetAllCameraEmergencyStatus");
    std::lock_guard<std::mutex> guard(lock_);
    for (auto& entry : Cameras) entry.second.EmergencyState = -1;
}

void FakeBusiness::ResetCameraEmergencyStatus(const char* cameraId) {
    Record("ResetCameraEmergencyStatus", cameraId);
    std::lock_guard<std::mutex> guard(lock_);
    // find is used and not operator[], so an unknown id does not add an empty camera to the cache.
    auto found = Cameras.find(cameraId ? cameraId : "");
    if (found != Cameras.end()) found->second.EmergencyState = -1;
}

// Appends to both lists under a single lock, so scenes and their members come from the same
// moment. A caller that reuses its vectors gets the entries twice unless it clears them.
void FakeBusiness::GetSceneRsrc(std::vector<KvDOMAIN::Scene>& scenes,
                                std::vector<KvDOMAIN::Scene_Camera>& members) {
    Record("GetSceneRsrc", scenes, members);
    std::lock_guard<std::mutex> guard(lock_);
    scenes.insert(scenes.end(), Scenes.begin(), Scenes.end());
    members.insert(members.end(), SceneCameras.begin(), SceneCameras.end());
}

// Searches the list by id; a null id finds nothing, and the output then keeps its content.
bool FakeBusiness::GetScene(const char* id, KvDOMAIN::Scene& scene) {
    Record("GetScene", id, scene);
    return FindFirst(
        Scenes, [&](const KvDOMAIN::Scene& s) { return Same(s.SceneId, id); }, scene);
}

// Scene and camera must both match, since a camera may belong to several scenes and a scene has
// many cameras.
bool FakeBusiness::GetScene_Camera(const char* sceneId, const char* cameraId,
                                   KvDOMAIN::Scene_Camera& member) {
    Record("GetScene_Camera", sceneId, cameraId, member);
    return FindFirst(
        SceneCameras,
        [&](const KvDOMAIN::Scene_Camera& m) {
            return Same(m.SceneId, sceneId) && Same(m.CameraId, cameraId);
        },
        member);
}

void FakeBusiness::GetCustomGroupTempRsrcs(std::vector<KvDOMAIN::GroupTemplet>& templets) {
    Record("GetCustomGroupTempRsrcs", templets);
    std::lock_guard<std::mutex> guard(lock_);
    templets.insert(templets.end(), GroupTemplets.begin(), GroupTemplets.end());
}

// Groups and members are appended together under one lock, like scenes and scene cameras.
void FakeBusiness::GetCustomGroupRsrc(std::vector<KvDOMAIN::CustomGroup>& groups,
                                      std::vector<KvDOMAIN::Group_Camera>& members) {
    Record("GetCustomGroupRsrc", groups, members);
    std::lock_guard<std::mutex> guard(lock_);
    groups.insert(groups.end(), CustomGroups.begin(), CustomGroups.end());
    members.insert(members.end(), GroupCameras.begin(), GroupCameras.end());
}

// The group is compared with the member's ParentID, so a test has to fill that field for the pair
// to be found.
bool FakeBusiness::GetGroup_Camera(const char* groupId, const char* cameraId,
                                   KvDOMAIN::Group_Camera& member) {
    Record("GetGroup_Camera", groupId, cameraId, member);
    return FindFirst(
        GroupCameras,
        [&](const KvDOMAIN::Group_Camera& m) {
            return Same(m.ParentID, groupId) && Same(m.CameraId, cameraId);
        },
        member);
}

bool FakeBusiness::GetCustomGroup(const char* id, KvDOMAIN::CustomGroup& group) {
    Record("GetCustomGroup", id, group);
    return FindFirst(
        CustomGroups, [&](const KvDOMAIN::CustomGroup& g) { return Same(g.GroupId, id); }, group);
}

// Policies are kept in a keyed cache, so a null id is looked up as an empty key, unlike the list
// searches around it.
bool FakeBusiness::GetRecordPolicy(const char* id, KvDOMAIN::RecordPolicy& policy) {
    Record("GetRecordPolicy", id, policy);
    return FindIn(RecordPolicies, id, policy);
}

// Allows or denies purely by script, with 0 as the default. A rule on the resource id alone covers
// all privileges for it; adding the privilege as second argument narrows the rule to one.
long FakeBusiness::JudgePrivilege(const char* resourceId, int privilege) {
    return Record("JudgePrivilege", resourceId, privilege);
}

long FakeBusiness::JudegeClientPrivilege(int privilege) {
    return Record("JudegeClientPrivilege", privilege);
}

// Shares its recorded name with the overload that returns the whole list, so CallCount includes
// both. The overloads differ in their arguments: this one starts with the id.
bool FakeBusiness::GetMonitorWall(const char* id, KvDOMAIN::MonitorWall& wall) {
    Record("GetMonitorWall", id, wall);
    return FindFirst(
        MonitorWalls, [&](const KvDOMAIN::MonitorWall& w) { return Same(w.MonitorWallID, id); },
        wall);
}

// Appends all walls and reports no result, so an empty MonitorWalls just leaves the caller's list
// unchanged.
void FakeBusiness::GetMonitorWall(std::vector<KvDOMAIN::MonitorWall>& walls) {
    Record("GetMonitorWall", walls);
    std::lock_guard<std::mutex> guard(lock_);
    walls.insert(walls.end(), MonitorWalls.begin(), MonitorWalls.end());
}

// The first channel with this id is copied out; duplicates further down the list are not seen.
bool FakeBusiness::GetDecOutChann(const char* id, KvDOMAIN::DecOutChann& channel) {
    Record("GetDecOutChann", id, channel);
    return FindFirst(
        DecOutChanns, [&](const KvDOMAIN::DecOutChann& c) { return Same(c.DecOutChannID, id); },
        channel);
}

void FakeBusiness::GetDecOutChann(std::vector<KvDOMAIN::DecOutChann>& channels) {
    Record("GetDecOutChann", channels);
    std::lock_guard<std::mutex> guard(lock_);
    channels.insert(channels.end(), DecOutChanns.begin(), DecOutChanns.end());
}

// Finds just what a test placed in DecStrategies, because the add and upload operations do not
// store anything.
bool FakeBusiness::GetDecStrategy(const char* id, KvDOMAIN::DecStrategy& strategy) {
    Record("GetDecStrategy", id, strategy);
    return FindFirst(
        DecStrategies, [&](const KvDOMAIN::DecStrategy& s) { return Same(s.DecStrategyID, id); },
        strategy);
}

void FakeBusiness::GetDecStrategy(std::vector<KvDOMAIN::DecStrategy>& strategies) {
    Record("GetDecStrategy", strategies);
    std::lock_guard<std::mutex> guard(lock_);
    strategies.insert(strategies.end(), DecStrategies.begin(), DecStrategies.end());
}

// Reads an atomic flag, so no lock is needed and a test can flip it while other threads ask.
// Scripted results have no effect.
bool FakeBusiness::GetDecOnWallSvrImplStatus() {
    Record("GetDecOnWallSvrImplStatus");
    return DecOnWallServiceUp.load();
}

int FakeBusiness::InitValue() { return static_cast<int>(Record("InitValue")); }

int FakeBusiness::SaveUserNameAndPlatformId(char* userName, char* platformId) {
    return static_cast<int>(Record("SaveUserNameAndPlatformId", userName, platformId));
}

// The code is not filled in; OutArg marks its place in the record.
int FakeBusiness::GetUserVerifyCode(char* userName, char* platformId, int& /*code*/) {
    return static_cast<int>(Record("GetUserVerifyCode", userName, platformId, kvfake::OutArg{}));
}

// Appends the stored entries in map order and returns the scripted result, not a count.
int FakeBusiness::GetAllCavel(std::vector<KvDOMAIN::Cavel>& list) {
    long result = Record("GetAllCavel", list);
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& entry : Cavels) list.push_back(entry.second);
    return static_cast<int>(result);
}

// Returns 0 and a copy when the id exists, otherwise -1 with entry unchanged. Both come from the
// Cavels map, so scripted results are ignored.
int FakeBusiness::GetCavel(int id, KvDOMAIN::Cavel& entry) {
    Record("GetCavel", id, entry);
    std::lock_guard<std::mutex> guard(lock_);
    auto found = Cavels.find(id);
    if (found == Cavels.end()) return -1;
    entry = found->second;
    return 0;
}

// The map is keyed by number, so a search by text key has to walk all entries and takes the first
// match in map order. A null key matches nothing and gives -1.
int FakeBusiness::GetCavel(char* key, KvDOMAIN::Cavel& entry) {
    Record("GetCavel", key, entry);
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& found : Cavels) {
        if (Same(found.second.ConfigKey, key)) {
            entry = found.second;
            return 0;
        }
    }
    return -1;
}

int FakeBusiness::LoadAllCavel(int userNo) {
    return static_cast<int>(Record("LoadAllCavel", userNo));
}

// Does not write to Cavels, so GetAllCavel still returns the earlier entries; SetCavel with an id
// is the call that stores.
int FakeBusiness::SetAllCavel(std::vector<KvDOMAIN::Cavel>& list) {
    return static_cast<int>(Record("SetAllCavel", list));
}

// Updates the two values and the description of the stored entry and leaves its other fields,
// among them ConfigKey, as they were, so the lookup by text key still finds it. An id that is not
// there yet gets a new entry through operator[].
void FakeBusiness::SetCavel(int id, KvDOMAIN::Cavel value) {
    Record("SetCavel", id, value);
    std::lock_guard<std::mutex> guard(lock_);
    KvDOMAIN::Cavel& stored = Cavels[id];
    // The fields are fixed arrays of the same type on both sides, so copying the whole size stays
    // within both and brings the terminator along.
    std::memcpy(stored.PrimaryValue, value.PrimaryValue, sizeof stored.PrimaryValue);
    std::memcpy(stored.SecondaryValue, value.SecondaryValue, sizeof stored.SecondaryValue);
    std::memcpy(stored.Description, value.Description, sizeof stored.Description);
}

// Records the entry without storing it, although it carries the same operation name as the
// overload above.
int FakeBusiness::SetCavel(KvDOMAIN::Cavel& entry, int unused) {
    return static_cast<int>(Record("SetCavel", entry, unused));
}

int FakeBusiness::SaveAlarmSoundConfig(int alarmType, std::string soundFile) {
    return static_cast<int>(Record("SaveAlarmSoundConfig", alarmType, soundFile));
}

int FakeBusiness::SaveCavel() { return static_cast<int>(Record("SaveCavel")); }

// Looks up a pair of texts by type and key and copies each into its own buffer. A missing pair
// leaves both buffers untouched, and the return value is the scripted one either way, so it does
// not tell whether an entry was found.
int FakeBusiness::GetOEMConfigInfo(int oemType, int key, char* buffer, int length, char* second,
                                   int secondLength) {
    const long result = Record("GetOEMConfigInfo", oemType, key, kvfake::OutArg{}, length,
                               kvfake::OutArg{}, secondLength);
    std::lock_guard<std::mutex> guard(lock_);
    const auto it = OEMConfig.find({oemType, key});
    if (it != OEMConfig.end()) {
        // snprintf shortens a long text and always terminates it: abcdef with a length of 4
        // becomes abc. The test for a positive length keeps a negative one from turning into a
        // huge size_t.
        if (buffer != nullptr && length > 0)
            std::snprintf(buffer, static_cast<size_t>(length), "%s", it->second.first.c_str());
        if (second != nullptr && secondLength > 0)
            std::snprintf(second, static_cast<size_t>(secondLength), "%s",
                          it->second.second.c_str());
    }
    return static_cast<int>(result);
}

// Overwrites path with the stored one even if a failure is scripted for the result.
int FakeBusiness::GetSkinPath(std::string& path) {
    long result = Record("GetSkinPath", path);
    std::lock_guard<std::mutex> guard(lock_);
    path = SkinPath;
    return static_cast<int>(result);
}

// Stores the path for the next GetSkinPath, whatever result is scripted.
int FakeBusiness::SetSkinPath(std::string& path) {
    long result = Record("SetSkinPath", path);
    std::lock_guard<std::mutex> guard(lock_);
    SkinPath = path;
    return static_cast<int>(result);
}

int FakeBusiness::GetPreviewData() { return static_cast<int>(Record("GetPreviewData")); }

// Replaces the caller's list, where the resource getters above append to it.
int FakeBusiness::GetViewStatusList(std::vector<KvDOMAIN::ViewStatus>& list) {
    long result = Record("GetViewStatusList", list);
    std::lock_guard<std::mutex> guard(lock_);
    list = ViewStatuses;
    return static_cast<int>(result);
}

// Does not search ViewStatuses or fill view: the answer is the scripted one, true by default.
bool FakeBusiness::GetViewStatus(const char* id, KvDOMAIN::ViewStatus& view) {
    return RecordBool("GetViewStatus", id, view);
}

// This method and the two after it leave ViewStatuses unchanged. A test checks them through the
// recorded calls; SetViewStatusList is what changes the stored list.
void FakeBusiness::AddViewStatus(KvDOMAIN::ViewStatus view) { Record("AddViewStatus", view); }

void FakeBusiness::DeleteViewStatus(KvDOMAIN::ViewStatus view) { Record("DeleteViewStatus", view); }

void FakeBusiness::SetViewStatus(KvDOMAIN::ViewStatus view) { Record("SetViewStatus", view); }

// Replaces the stored list completely, so an empty list clears it for the next GetViewStatusList.
void FakeBusiness::SetViewStatusList(std::vector<KvDOMAIN::ViewStatus>& list) {
    Record("SetViewStatusList", list);
    std::lock_guard<std::mutex> guard(lock_);
    ViewStatuses = list;
}

int FakeBusiness::SavePreviewData() { return static_cast<int>(Record("SavePreviewData")); }

int FakeBusiness::GetAllDownloadInfo() { return static_cast<int>(Record("GetAllDownloadInfo")); }

// Returns the stored downloads as a full replacement of the caller's list; these entries are not
// connected with the handles of StartRecordDownload.
int FakeBusiness::GetDownloadInfoList(std::vector<KvDOMAIN::DownloadInfo>& list) {
    long result = Record("GetDownloadInfoList", list);
    std::lock_guard<std::mutex> guard(lock_);
    list = Downloads;
    return static_cast<int>(result);
}

// The list is copied, so later changes to the caller's vector do not reach the fake.
void FakeBusiness::SetDownloadInfoList(std::vector<KvDOMAIN::DownloadInfo>& list) {
    Record("SetDownloadInfoList", list);
    std::lock_guard<std::mutex> guard(lock_);
    Downloads = list;
}

int FakeBusiness::SaveAllDownloadInfo() { return static_cast<int>(Record("SaveAllDownloadInfo")); }

// Returns what SaveAutoLoginInfo stored last, or what a test put in AutoLogin, independently of
// the scripted result.
int FakeBusiness::GetAutoLoginInfo(KvDOMAIN::LoginInfo& info) {
    long result = Record("GetAutoLoginInfo", info);
    std::lock_guard<std::mutex> guard(lock_);
    info = AutoLogin;
    return static_cast<int>(result);
}

int FakeBusiness::SaveAutoLoginInfo(KvDOMAIN::LoginInfo info) {
    long result = Record("SaveAutoLoginInfo", info);
    std::lock_guard<std::mutex> guard(lock_);
    AutoLogin = info;
    return static_cast<int>(result);
}

// Has no effect on AutoLogin or on what IsAutoLogin answers; a test scripts that answer
// separately.
int FakeBusiness::EnableAutoLogin(int on) {
    return static_cast<int>(Record("EnableAutoLogin", on));
}

// The flag is not written, so the caller keeps its own initial value and sees just the scripted
// result.
int FakeBusiness::IsAutoLogin(int& /*on*/) {
    return static_cast<int>(Record("IsAutoLogin", kvfake::OutArg{}));
}

// Adds the name at the end, without looking for duplicates: saving the same name twice lists it
// twice. A null name is recorded but not added.
int FakeBusiness::SaveLoginUserName(char* userName) {
    long result = Record("SaveLoginUserName", userName);
    std::lock_guard<std::mutex> guard(lock_);
    if (userName) LoginUserNames.emplace_back(userName);
    return static_cast<int>(result);
}

int FakeBusiness::GetLoginUserNameList(std::vector<std::string>& names) {
    long result = Record("GetLoginUserNameList", names);
    std::lock_guard<std::mutex> guard(lock_);
    names = LoginUserNames;
    return static_cast<int>(result);
}

int FakeBusiness::GetSystemAutoUpdate(int& /*on*/) {
    return static_cast<int>(Record("GetSystemAutoUpdate", kvfake::OutArg{}));
}

int FakeBusiness::SaveSystemAutoUpdate(int& on) {
    return static_cast<int>(Record("SaveSystemAutoUpdate", on));
}

// The list is not filled, and presets given to SetPTZPreset are not kept. The tour, track and scan
// methods below work in the same way: a test checks which calls were made, not stored positions.
int FakeBusiness::GetPTZPreset(const char* cameraId, std::vector<KvDOMAIN::CameraPreset>& list) {
    return static_cast<int>(Record("GetPTZPreset", cameraId, list));
}

int FakeBusiness::SetPTZPreset(KvDOMAIN::CameraPreset preset) {
    return static_cast<int>(Record("SetPTZPreset", preset));
}

int FakeBusiness::RemovePTZPreset(const char* cameraId, int preset) {
    return static_cast<int>(Record("RemovePTZPreset", cameraId, preset));
}

// The tour number is the second argument, so a rule that starts with camera and tour can give each
// tour its own result.
int FakeBusiness::GetPTZTour(const char* cameraId, int tour,
                             std::vector<KvDOMAIN::CameraTour>& list) {
    return static_cast<int>(Record("GetPTZTour", cameraId, tour, list));
}

int FakeBusiness::AddPTZPresetToPTZTour(KvDOMAIN::CameraTour point) {
    return static_cast<int>(Record("AddPTZPresetToPTZTour", point));
}

int FakeBusiness::RemovePTZPresetFromPTZTour(const char* cameraId, int tour, int preset) {
    return static_cast<int>(Record("RemovePTZPresetFromPTZTour", cameraId, tour, preset));
}

int FakeBusiness::RemoveAllPTZPresetOfPTZTour(const char* cameraId, int tour) {
    return static_cast<int>(Record("RemoveAllPTZPresetOfPTZTour", cameraId, tour));
}

int FakeBusiness::GetPTZTrack(const char* cameraId, std::vector<KvDOMAIN::CameraTrack>& list) {
    return static_cast<int>(Record("GetPTZTrack", cameraId, list));
}

int FakeBusiness::SetPTZTrack(KvDOMAIN::CameraTrack track) {
    return static_cast<int>(Record("SetPTZTrack", track));
}

int FakeBusiness::RemoveTrack(const char* cameraId, int track) {
    return static_cast<int>(Record("RemoveTrack", cameraId, track));
}

int FakeBusiness::GetPTZScan(const char* cameraId, std::vector<KvDOMAIN::CameraScan>& list) {
    return static_cast<int>(Record("GetPTZScan", cameraId, list));
}

int FakeBusiness::SetPTZScan(KvDOMAIN::CameraScan scan) {
    return static_cast<int>(Record("SetPTZScan", scan));
}

int FakeBusiness::RemovePTZScan(const char* cameraId, int scan) {
    return static_cast<int>(Record("RemovePTZScan", cameraId, scan));
}

// The comparer settings have no storage in the fake: the set, get and delete methods in this group
// record their arguments, and the getters leave the caller's lists and strings as they are.
int FakeBusiness::SetAllVideoComparerConfig(std::vector<std::string>& cameraIds) {
    return static_cast<int>(Record("SetAllVideoComparerConfig", cameraIds));
}

int FakeBusiness::SetVideoComparerConfig(std::string& cameraId) {
    return static_cast<int>(Record("SetVideoComparerConfig", cameraId));
}

int FakeBusiness::GetAllVideoComparerConfig(std::vector<std::string>& cameraIds) {
    return static_cast<int>(Record("GetAllVideoComparerConfig", cameraIds));
}

int FakeBusiness::DeleteVideoComparerConfig(std::string& cameraId) {
    return static_cast<int>(Record("DeleteVideoComparerConfig", cameraId));
}

int FakeBusiness::SetComparerRecordConfig(CComparerInfo& record) {
    return static_cast<int>(Record("SetComparerRecordConfig", record));
}

int FakeBusiness::GetComparerRecordConfig(std::string& cameraId,
                                          std::vector<CComparerInfo>& records) {
    return static_cast<int>(Record("GetComparerRecordConfig", cameraId, records));
}

int FakeBusiness::GetAllComparerRecordConfig(std::vector<CComparerInfo>& records) {
    return static_cast<int>(Record("GetAllComparerRecordConfig", records));
}

// Camera, start and end time are recorded in this order, so a rule on the camera alone covers all
// its time ranges.
int FakeBusiness::DeleteComparerRecordInfo(std::string& cameraId, std::string& startTime,
                                           std::string& endTime) {
    return static_cast<int>(Record("DeleteComparerRecordInfo", cameraId, startTime, endTime));
}

int FakeBusiness::GetComparerRecordPath(std::string& path) {
    return static_cast<int>(Record("GetComparerRecordPath", path));
}

int FakeBusiness::SetComparerRecordPath(std::string& path) {
    return static_cast<int>(Record("SetComparerRecordPath", path));
}

// Formats the message first and records the finished text, so a test compares the words and not
// the format with loose values. A null format gives an empty text, and messages over 1023
// characters are cut, since vsnprintf keeps the last byte for the terminator.
void FakeBusiness::WriteDebugLog(eLogLevel level, const char* format, ...) {
    char text[1024] = {};
    va_list values;
    // The argument list must be closed with va_end before the function goes on, and its types must
    // fit the format, as with printf.
    va_start(values, format);
    vsnprintf(text, sizeof text, format ? format : "", values);
    va_end(values);
    // The text as written, in the place of the format and its values.
    Record("WriteDebugLog", level, text);
    // Taken after recording, which needs the same lock. The entry keeps the level as an int next
    // to the text.
    std::lock_guard<std::mutex> guard(lock_);
    DebugLog.emplace_back(static_cast<int>(level), text);
}

// Keeps a copy in LocalLogs for the test to inspect, even when a failing result is scripted. The
// GetLocalLog overloads do not read that list.
long FakeBusiness::WriteLocalLog(CLocalLogInfo& entry) {
    long result = Record("WriteLocalLog", entry);
    std::lock_guard<std::mutex> guard(lock_);
    LocalLogs.push_back(entry);
    return result;
}

// All GetLocalLog overloads are recorded under one name, and none fills its output. A rule on
// leading arguments has to follow the overload it is meant for: this one begins with the user,
// others with an id, a start time or the list itself.
long FakeBusiness::GetLocalLog(char* user, long type, long logType, uint64_t start, uint64_t end,
                               std::vector<CLocalLogInfo>& list) {
    return Record("GetLocalLog", user, type, logType, start, end, list);
}

long FakeBusiness::GetLocalLog(int id, KvDOMAIN::LocalLogInfo& info) {
    return Record("GetLocalLog", id, info);
}

long FakeBusiness::GetLocalLog(uint64_t start, uint64_t end,
                               std::vector<KvDOMAIN::LocalLogInfo>& list) {
    return Record("GetLocalLog", start, end, list);
}

long FakeBusiness::GetLocalLog(uint64_t start, std::vector<KvDOMAIN::LocalLogInfo>& list) {
    return Record("GetLocalLog", start, list);
}

long FakeBusiness::GetLocalLog(std::vector<KvDOMAIN::LocalLogInfo>& list) {
    return Record("GetLocalLog", list);
}

long FakeBusiness::DeleteLocalLog(uint64_t start, uint64_t end) {
    return Record("DeleteLocalLog", start, end);
}

// Shares its name with the range overload; the number of recorded arguments, one here and two
// there, tells them apart.
long FakeBusiness::DeleteLocalLog(long id) { return Record("DeleteLocalLog", id); }

// Remembers which cameras belong to the alarming device, so that GetClientTriggerDevList can
// return them. A notice without cameras is recorded and adds no link.
int FakeBusiness::WriteClientTriggerInfo(KvDOMAIN::ClientTriggerInfo& notice) {
    const long result = Record("WriteClientTriggerInfo", notice);
    std::lock_guard<std::mutex> guard(lock_);
    for (const std::string& camera : notice.CameraList) {
        const std::pair<std::string, std::string> link(notice.DeviceID, camera);
        // Each pair of device and camera is stored once. Cameras A, A, B for a new device add two
        // links, and repeating the notice adds none; the order of first appearance is kept.
        if (std::find(AlarmLinks.begin(), AlarmLinks.end(), link) == AlarmLinks.end()) {
            AlarmLinks.push_back(link);
        }
    }
    return static_cast<int>(result);
}

// Appends the linked cameras of this device to the caller's list. An unknown device adds nothing,
// and the result is the scripted one and not a count.
int FakeBusiness::GetClientTriggerDevList(std::string& deviceId,
                                          std::vector<std::string>& cameras) {
    const long result = Record("GetClientTriggerDevList", deviceId, cameras);
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& link : AlarmLinks) {
        if (link.first == deviceId) cameras.push_back(link.second);
    }
    return static_cast<int>(result);
}

// Forgets the links between devices and cameras, even if a failure is scripted; the recorded calls
// stay.
int FakeBusiness::ClearAlarmInfoLog() {
    const long result = Record("ClearAlarmInfoLog");
    std::lock_guard<std::mutex> guard(lock_);
    AlarmLinks.clear();
    return static_cast<int>(result);
}

// Registers the listener under its own Key, so a second one with the same key takes the place of
// the first. A null is answered with -5 after being recorded. The fake stores the bare pointer and
// does not delete it; scripted results are ignored.
int FakeBusiness::AddDataUpdateListener(IDataUpdateListener* listener) {
    Record("AddDataUpdateListener", listener);
    if (!listener) return -5;
    {
        std::lock_guard<std::mutex> guard(lock_);
        dataListeners_[listener->Key] = listener;
    }
    // Runs outside the lock, so the hook can call FireDataUpdate at once and reach the listener
    // that was just added.
    if (OnDataListenerAdded) OnDataListenerAdded(listener);
    return 0;
}

// Hands the pointer back to the caller, who decides what happens to the object, since nothing is
// deleted here. An unknown key, or a listener already dropped by FireDataUpdate, gives null.
IDataUpdateListener* FakeBusiness::RemoveDataUpdateListener(long key) {
    Record("RemoveDataUpdateListener", key);
    std::lock_guard<std::mutex> guard(lock_);
    auto found = dataListeners_.find(key);
    if (found == dataListeners_.end()) return nullptr;
    IDataUpdateListener* listener = found->second;
    dataListeners_.erase(found);
    return listener;
}

// Same rules for null and repeated keys as the data listeners, but in a separate map, so equal
// keys in the two do not collide. There is no hook for this kind.
int FakeBusiness::AddDeviceStatusListener(IEncoderOnlineListener* listener) {
    Record("AddDeviceStatusListener", listener);
    if (!listener) return -5;
    std::lock_guard<std::mutex> guard(lock_);
    statusListeners_[listener->Key] = listener;
    return 0;
}

// Returns the listener without deleting it, or null for an unknown key. A FireEncoderOnline
// already under way may still call it, because that works on a copy of the map.
IEncoderOnlineListener* FakeBusiness::RemoveDeviceStatusListener(long key) {
    Record("RemoveDeviceStatusListener", key);
    std::lock_guard<std::mutex> guard(lock_);
    auto found = statusListeners_.find(key);
    if (found == statusListeners_.end()) return nullptr;
    IEncoderOnlineListener* listener = found->second;
    statusListeners_.erase(found);
    return listener;
}
