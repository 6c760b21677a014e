/*
 * Turns each session callback into one ResourceEvent that a test can look up by name. A callback
 * builds its event with Event, adds text, media, ids or times where it has them, and hands it to
 * Record, which appends it under lock_ and wakes the waiting tests. All and Of return copies of
 * what has arrived, while WaitFor and WaitForMatch block until the list meets a condition or the
 * time runs out. Events are only appended, so list order is the order in which the callbacks got
 * the lock, and a wait also sees what came before it.
 */
#include "Signalling/Session/tests/ResourceProbe.h"

namespace kvsokeltest {
namespace {

using SOKEL_LIB::NetSession;

// Callbacks that carry no result or status leave b at 0, so their events look the same there as
// ones that reported 0; only the name tells the two apart.
ResourceEvent Event(const char* name, long a, long b = 0) {
    ResourceEvent e;
    e.name = name;
    e.a = a;
    e.b = b;
    return e;
}

// Keeps a null pointer distinct from an empty string: null gives an empty text with nullText true,
// an empty string gives the same text with nullText false. The substitute is needed because a
// std::string must not be assigned from a null char pointer.
void SetText(ResourceEvent& e, const char* text) {
    e.nullText = text == nullptr;
    e.text = text != nullptr ? text : "";
}

// Copies the description by value, so the event does not keep the caller's pointer. On null,
// hasMedia is false and media stays as default-constructed, so a test has to check hasMedia before
// it reads media.
void SetMedia(ResourceEvent& e, const KvDOMAIN::MediaInfo* media) {
    e.hasMedia = media != nullptr;
    if (media != nullptr) e.media = *media;
}

// Maps each item to one string, keeping list order and duplicates; an empty list gives an empty
// vector. Two calls over the same list therefore line up by index, which the department and camera
// callbacks rely on for ids and ids2.
template <typename T, typename Id>
std::vector<std::string> Ids(const std::vector<T>& list, Id id) {
    std::vector<std::string> ids;
    ids.reserve(list.size());
    for (const T& item : list) ids.emplace_back(id(item));
    return ids;
}

}  // namespace

// The single way into events_. The event is taken by value so that callers can move theirs in, and
// the 0 returned here is what each callback returns to the session.
long ResourceProbe::Record(ResourceEvent event) {
    {
        // The inner block ends the lock before the notify, so a woken waiter does not at once
        // block on a mutex still held here.
        std::lock_guard<std::mutex> guard(lock_);
        events_.push_back(std::move(event));
    }
    // Several tests or threads may wait for different names, so all are woken and each checks its
    // own condition; waking just one could pick a waiter this event does not satisfy.
    changed_.notify_all();
    return 0;
}

// Returns a copy because a reference would be read outside the lock while a callback may be
// appending and reallocating the vector.
ResourceProbe::Events ResourceProbe::All() const {
    std::lock_guard<std::mutex> guard(lock_);
    return events_;
}

// Takes no lock itself: All locks, and std::mutex is not recursive, so holding lock_ around this
// loop would deadlock. The result is a snapshot in arrival order, empty if the name has not been
// recorded.
ResourceProbe::Events ResourceProbe::Of(const std::string& name) const {
    Events found;
    for (const ResourceEvent& e : All()) {
        if (e.name == name) found.push_back(e);
    }
    return found;
}

// Returns true once at least count events of that name exist, false if the deadline passes first.
// The count covers the probe's whole life: after one onRealtimeVodR has been seen, waiting for the
// next one takes count 2, as count 1 is already met. The deadline is a duration from the call, not
// a point in time.
bool ResourceProbe::WaitFor(const std::string& name, std::size_t count,
                            std::chrono::milliseconds deadline) const {
    std::unique_lock<std::mutex> lock(lock_);
    // The condition is tested before sleeping, so an event that arrived earlier is not missed, and
    // again after each wake, which also covers spurious ones.
    return changed_.wait_for(lock, deadline, [&] {
        std::size_t seen = 0;
        // The comparison adds 1 for an equal name and 0 otherwise.
        for (const ResourceEvent& e : events_) seen += e.name == name;
        return seen >= count;
    });
}

// Like WaitFor, but tests the content of the event as well as its name, and events recorded before
// the call count too. If several match, the earliest recorded one is taken. On timeout the result
// is false and found is left untouched.
bool ResourceProbe::WaitForMatch(const std::string& name,
                                 const std::function<bool(const ResourceEvent&)>& match,
                                 ResourceEvent* found, std::chrono::milliseconds deadline) const {
    std::unique_lock<std::mutex> lock(lock_);
    return changed_.wait_for(lock, deadline, [&] {
        for (const ResourceEvent& e : events_) {
            // The name is compared first, so match sees only events of that name. It runs with
            // lock_ held and must not call back into this probe, which would deadlock. It may also
            // see the same event again after each wake.
            if (e.name != name || !match(e)) continue;
            // Copied while the lock is held, as a later append may move the stored events. A
            // caller that needs only the yes or no can pass null.
            if (found != nullptr) *found = e;
            return true;
        }
        return false;
    });
}

// Here ids[i] and ids2[i] are the DeviceID and Name of the same department.
long ResourceProbe::onQueryDepartmentR(NetSession*, int sn, int result,
                                       std::vector<KvDOMAIN::Department>& list) {
    ResourceEvent e = Event("onQueryDepartmentR", sn, result);
    e.ids = Ids(list, [](const KvDOMAIN::Department& d) { return std::string(d.DeviceID); });
    e.ids2 = Ids(list, [](const KvDOMAIN::Department& d) { return d.Name; });
    return Record(std::move(e));
}

long ResourceProbe::onQueryCameraR(NetSession*, int sn, int result,
                                   std::vector<KvDOMAIN::Camera>& list) {
    ResourceEvent e = Event("onQueryCameraR", sn, result);
    e.ids = Ids(list, [](const KvDOMAIN::Camera& c) { return std::string(c.DeviceID); });
    // Joins both parents into one string per camera, so a ParentGroupID of G1 and a ParentID of P7
    // become G1|P7. The first part is made a std::string so that + concatenates text.
    e.ids2 = Ids(list, [](const KvDOMAIN::Camera& c) {
        return std::string(c.ParentGroupID) + "|" + c.ParentID;
    });
    return Record(std::move(e));
}

long ResourceProbe::onQueryUserIDInfoR(NetSession*, int sn, int result,
                                       KvDOMAIN::UserIDInfo& info) {
    ResourceEvent e = Event("onQueryUserIDInfoR", sn, result);
    // This answer holds one record rather than a list, so ids has a fixed layout: the user at
    // index 0 and the platform at index 1.
    e.ids = {info.UserID, info.PlatformID};
    return Record(std::move(e));
}

long ResourceProbe::onQueryAssetDirR(NetSession*, int sn, int result,
                                     std::vector<KvDOMAIN::AssetInfo>& list) {
    ResourceEvent e = Event("onQueryAssetDirR", sn, result);
    e.ids = Ids(list, [](const KvDOMAIN::AssetInfo& a) { return std::string(a.AssetID); });
    return Record(std::move(e));
}

// There is no result argument, so b stays 0 and the error code goes to c; a test for failure has
// to look at c and text, not at b.
long ResourceProbe::onQueryMonitorWallR(NetSession*, int sn,
                                        std::vector<KvDOMAIN::MonitorWall>& list, int errorCode,
                                        std::string errorInfo) {
    ResourceEvent e = Event("onQueryMonitorWallR", sn);
    e.c = errorCode;
    // errorInfo is already a std::string and cannot be null, so SetText is not needed and nullText
    // stays false.
    e.text = errorInfo;
    e.ids = Ids(list, [](const KvDOMAIN::MonitorWall& w) { return std::string(w.MonitorWallID); });
    return Record(std::move(e));
}

// The scenes and cameras are separate lists, so ids and ids2 may differ in length and an equal
// index does not link them. Only the ids are kept, not which scene a camera belongs to.
long ResourceProbe::onQuerySceneDirR(NetSession*, int sn, int result,
                                     std::vector<KvDOMAIN::Scene>& scenes,
                                     std::vector<KvDOMAIN::Scene_Camera>& cameras) {
    ResourceEvent e = Event("onQuerySceneDirR", sn, result);
    e.ids = Ids(scenes, [](const KvDOMAIN::Scene& s) { return std::string(s.SceneId); });
    e.ids2 = Ids(cameras, [](const KvDOMAIN::Scene_Camera& c) { return std::string(c.CameraId); });
    return Record(std::move(e));
}

long ResourceProbe::onQueryCustomGroupDirR(NetSession*, int sn, int result,
                                           std::vector<KvDOMAIN::CustomGroup>& groups,
                                           std::vector<KvDOMAIN::Group_Camera>& cameras) {
    ResourceEvent e = Event("onQueryCustomGroupDirR", sn, result);
    e.ids = Ids(groups, [](const KvDOMAIN::CustomGroup& g) { return std::string(g.GroupId); });
    e.ids2 = Ids(cameras, [](const KvDOMAIN::Group_Camera& c) { return std::string(c.CameraId); });
    return Record(std::move(e));
}

// One of two overloads with the same name. This one carries groups and cameras and is recorded
// under a name of its own.
long ResourceProbe::onQueryCustomGroupTemplateDirR(NetSession*, int sn, int result,
                                                   std::vector<KvDOMAIN::CustomGroup>& groups,
                                                   std::vector<KvDOMAIN::Group_Camera>& cameras) {
    // The name differs from the method's on purpose of lookup: tests must wait for
    // onQueryTemplateContentR here, since onQueryCustomGroupTemplateDirR finds only events of the
    // other overload.
    ResourceEvent e = Event("onQueryTemplateContentR", sn, result);
    e.ids = Ids(groups, [](const KvDOMAIN::CustomGroup& g) { return std::string(g.GroupId); });
    e.ids2 = Ids(cameras, [](const KvDOMAIN::Group_Camera& c) { return std::string(c.CameraId); });
    return Record(std::move(e));
}

// The overload that carries the list of templates, recorded under the method's own name.
long ResourceProbe::onQueryCustomGroupTemplateDirR(NetSession*, int sn, int result,
                                                   std::vector<KvDOMAIN::GroupTemplet>& list) {
    ResourceEvent e = Event("onQueryCustomGroupTemplateDirR", sn, result);
    e.ids = Ids(list, [](const KvDOMAIN::GroupTemplet& t) { return std::string(t.DeviceID); });
    return Record(std::move(e));
}

long ResourceProbe::onQueryPurviewR(NetSession*, int sn, int result,
                                    std::vector<KvDOMAIN::Purview>& list) {
    ResourceEvent e = Event("onQueryPurviewR", sn, result);
    e.ids = Ids(list, [](const KvDOMAIN::Purview& p) { return p.RessourceID; });
    return Record(std::move(e));
}

// total is kept next to the listed files, so a test can compare c with ids.size(), for instance
// when an answer brings only part of the files.
long ResourceProbe::onSearchRecordFileByTimeR(NetSession*, const char* deviceId, int sn, int result,
                                              int total, std::vector<KvDOMAIN::RecordInfo>& list) {
    ResourceEvent e = Event("onSearchRecordFileByTimeR", sn, result);
    e.c = total;
    SetText(e, deviceId);
    e.ids = Ids(list, [](const KvDOMAIN::RecordInfo& r) { return r.Name; });
    return Record(std::move(e));
}

// The handle goes to a and the result to b, although the arguments arrive with the subject and
// media between them. Both subject and media may be null.
long ResourceProbe::onRealtimeVodR(NetSession*, long handle, const char* subject, MediaInfo* media,
                                   int result) {
    ResourceEvent e = Event("onRealtimeVodR", handle, result);
    SetText(e, subject);
    SetMedia(e, media);
    return Record(std::move(e));
}

long ResourceProbe::onRealtimeVodByeR(NetSession*, long handle, int status) {
    return Record(Event("onRealtimeVodByeR", handle, status));
}

long ResourceProbe::onVoiceTalkbackR(NetSession*, long handle, const char* subject,
                                     MediaInfo* media, int result) {
    ResourceEvent e = Event("onVoiceTalkbackR", handle, result);
    SetText(e, subject);
    SetMedia(e, media);
    return Record(std::move(e));
}

long ResourceProbe::onVoiceTalkbackByeR(NetSession*, long handle, int status) {
    return Record(Event("onVoiceTalkbackByeR", handle, status));
}

// start and end come in by reference and are copied, so the event keeps the values they had at the
// time of the callback.
long ResourceProbe::onRecordPlaybackR(NetSession*, long handle, const char* subject, int result,
                                      HLV_TIME& start, HLV_TIME& end, MediaInfo* media) {
    ResourceEvent e = Event("onRecordPlaybackR", handle, result);
    SetText(e, subject);
    SetMedia(e, media);
    e.start = start;
    e.end = end;
    return Record(std::move(e));
}

long ResourceProbe::onRecordPlaybackControlR(NetSession*, long handle, int status) {
    return Record(Event("onRecordPlaybackControlR", handle, status));
}

long ResourceProbe::onRecordPlaybackByeR(NetSession*, long handle, int status) {
    return Record(Event("onRecordPlaybackByeR", handle, status));
}

// b holds the notify type here, not a result or status, so 0 must not be read as success.
long ResourceProbe::onRecordPlaybackEnd(NetSession*, long handle, int notifyType) {
    return Record(Event("onRecordPlaybackEnd", handle, notifyType));
}

long ResourceProbe::onRecordDownloadR(NetSession*, long handle, const char* subject, int result,
                                      HLV_TIME& start, HLV_TIME& end, MediaInfo* media) {
    ResourceEvent e = Event("onRecordDownloadR", handle, result);
    SetText(e, subject);
    SetMedia(e, media);
    e.start = start;
    e.end = end;
    return Record(std::move(e));
}

long ResourceProbe::onRecordDownloadControlR(NetSession*, long handle, int status) {
    return Record(Event("onRecordDownloadControlR", handle, status));
}

long ResourceProbe::onRecordDownloadByeR(NetSession*, long handle, int status) {
    return Record(Event("onRecordDownloadByeR", handle, status));
}

long ResourceProbe::onRecordDownloadEnd(NetSession*, long handle, int notifyType) {
    return Record(Event("onRecordDownloadEnd", handle, notifyType));
}

long ResourceProbe::onTrfcVioPicSubscribeR(NetSession*, long handle, const char* subject,
                                           int result, MediaInfo* media) {
    ResourceEvent e = Event("onTrfcVioPicSubscribeR", handle, result);
    SetText(e, subject);
    SetMedia(e, media);
    return Record(std::move(e));
}

long ResourceProbe::onTrfcVioPicSubscribeByeR(NetSession*, long handle, int status) {
    return Record(Event("onTrfcVioPicSubscribeByeR", handle, status));
}

// The type comes first in the arguments but is stored in c, so that a and b keep the handle and
// status as in the other media events.
long ResourceProbe::onForceCloseStreamNotify(NetSession*, int type, long handle, int status) {
    ResourceEvent e = Event("onForceCloseStreamNotify", handle, status);
    e.c = type;
    return Record(std::move(e));
}

// No result is passed in this direction, so b stays 0.
long ResourceProbe::onRealtimeVod(NetSession*, long handle, const char* subject, MediaInfo* media) {
    ResourceEvent e = Event("onRealtimeVod", handle);
    SetText(e, subject);
    SetMedia(e, media);
    return Record(std::move(e));
}

// No subject is passed, so text is empty and nullText stays false; that says nothing about a null
// argument.
long ResourceProbe::onRealtimeVodAck(NetSession*, long handle, MediaInfo* media) {
    ResourceEvent e = Event("onRealtimeVodAck", handle);
    SetMedia(e, media);
    return Record(std::move(e));
}

long ResourceProbe::onRealtimeVodBye(NetSession*, long handle) {
    return Record(Event("onRealtimeVodBye", handle));
}

long ResourceProbe::onVoiceTalkback(NetSession*, long handle, const char* subject,
                                    MediaInfo* media) {
    ResourceEvent e = Event("onVoiceTalkback", handle);
    SetText(e, subject);
    SetMedia(e, media);
    return Record(std::move(e));
}

long ResourceProbe::onVoiceTalkbackAck(NetSession*, long handle, MediaInfo* media) {
    ResourceEvent e = Event("onVoiceTalkbackAck", handle);
    SetMedia(e, media);
    return Record(std::move(e));
}

long ResourceProbe::onVoiceTalkbackBye(NetSession*, long handle) {
    return Record(Event("onVoiceTalkbackBye", handle));
}

// uriParameter goes to b and length to c. With length 5000 and uriParameter 3, the event has b = 3
// and c = 5000.
long ResourceProbe::onRecordPlayback(NetSession*, long handle, const char* subject, HLV_TIME& start,
                                     HLV_TIME& end, std::int64_t length, MediaInfo* media,
                                     int uriParameter) {
    ResourceEvent e = Event("onRecordPlayback", handle, uriParameter);
    e.c = static_cast<long>(length);
    SetText(e, subject);
    SetMedia(e, media);
    e.start = start;
    e.end = end;
    return Record(std::move(e));
}

long ResourceProbe::onRecordPlaybackAck(NetSession*, long handle, MediaInfo* media) {
    ResourceEvent e = Event("onRecordPlaybackAck", handle);
    SetMedia(e, media);
    return Record(std::move(e));
}

// Command and Value are read straight from control, so it must not be null, unlike media in the
// other callbacks. Both are copied, and the pointer is not kept.
long ResourceProbe::onRecordPlaybackControl(NetSession*, long handle,
                                            HLV_DATA_TYPE::MediaControl* control) {
    ResourceEvent e = Event("onRecordPlaybackControl", handle, control->Command);
    e.value = control->Value;
    return Record(std::move(e));
}

long ResourceProbe::onRecordPlaybackBye(NetSession*, long handle) {
    return Record(Event("onRecordPlaybackBye", handle));
}

long ResourceProbe::onRecordPlaybackEndR(NetSession*, long handle, int status) {
    return Record(Event("onRecordPlaybackEndR", handle, status));
}

// Uses the same layout as onRecordPlayback, so one test helper can check both by changing only the
// name.
long ResourceProbe::onRecordDownload(NetSession*, long handle, const char* subject, HLV_TIME& start,
                                     HLV_TIME& end, std::int64_t length, MediaInfo* media,
                                     int uriParameter) {
    ResourceEvent e = Event("onRecordDownload", handle, uriParameter);
    e.c = static_cast<long>(length);
    SetText(e, subject);
    SetMedia(e, media);
    e.start = start;
    e.end = end;
    return Record(std::move(e));
}

long ResourceProbe::onRecordDownloadAck(NetSession*, long handle, MediaInfo* media) {
    ResourceEvent e = Event("onRecordDownloadAck", handle);
    SetMedia(e, media);
    return Record(std::move(e));
}

long ResourceProbe::onRecordDownloadControl(NetSession*, long handle,
                                            HLV_DATA_TYPE::MediaControl* control) {
    ResourceEvent e = Event("onRecordDownloadControl", handle, control->Command);
    e.value = control->Value;
    return Record(std::move(e));
}

long ResourceProbe::onRecordDownloadBye(NetSession*, long handle) {
    return Record(Event("onRecordDownloadBye", handle));
}

// Its name differs by one letter from onRecordDownloadEnd, whose b is a notify type while this
// one's is a status. Lookup compares whole names, so the two do not mix.
long ResourceProbe::onRecordDownloadEndR(NetSession*, long handle, int status) {
    return Record(Event("onRecordDownloadEndR", handle, status));
}

long ResourceProbe::onTrfcVioPicSubscribe(NetSession*, long handle, const char* subject,
                                          MediaInfo* media) {
    ResourceEvent e = Event("onTrfcVioPicSubscribe", handle);
    SetText(e, subject);
    SetMedia(e, media);
    return Record(std::move(e));
}

long ResourceProbe::onTrfcVioPicSubscribeAck(NetSession*, long handle, MediaInfo* media) {
    ResourceEvent e = Event("onTrfcVioPicSubscribeAck", handle);
    SetMedia(e, media);
    return Record(std::move(e));
}

// The handle is the only detail kept, so a test with several streams tells them apart by a.
long ResourceProbe::onTrfcVioPicSubscribeBye(NetSession*, long handle) {
    return Record(Event("onTrfcVioPicSubscribeBye", handle));
}

}  // namespace kvsokeltest
