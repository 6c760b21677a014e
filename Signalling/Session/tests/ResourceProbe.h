/*
 * Declares one flat event type shared by all the callbacks and the notifier that fills it. A test
 * typically hands the probe to a session as its INetNotifier, starts an exchange, waits by
 * callback name and then checks the events it gets back. The callbacks and the waits share one
 * list behind one mutex, so they may run on different threads. All and Of return at once with what
 * has arrived so far, so a test of an asynchronous answer has to wait before it reads.
 */
#pragma once
// A notifier for the tests of queries, answers and media calls: records each callback of
// those areas with what it carried (SN or handle, result, the ids of its lists, the media
// description), and lets a test wait for them.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Signalling/Session/INetNotifier.h"

namespace kvsokeltest {

// Which fields mean something depends on name; those a callback does not set keep their defaults.
// A zero or empty field is thus no proof that the callback delivered zero or nothing.
struct ResourceEvent {
    std::string name;
    long a = 0;                    // SN or media handle
    long b = 0;                    // result, status, notice type or control command
    // Also the total of a record file search and the type of a forced close. For onRecordPlayback
    // and onRecordDownload, c is the length and the uri parameter is in b.
    long c = 0;                    // error code, length, uri parameter
    std::string text;              // subject, device id, error text
    // Tells a null argument from an empty one, as text is empty in both cases. It stays false for
    // callbacks that have no such argument.
    bool nullText = false;         // the text argument was null
    std::vector<std::string> ids;  // the first list's ids, in order
    // Either a second value for each item of the first list (department names, camera parents) or
    // the camera ids of a second, independent list (scenes and groups).
    std::vector<std::string> ids2;
    // False both when the media pointer was null and when the callback has none; media is filled
    // only if this is true.
    bool hasMedia = false;
    KvDOMAIN::MediaInfo media;
    // start and end are set only by the playback and download callbacks that are given a time
    // range.
    HLV_DATA_TYPE::HLV_TIME start;
    HLV_DATA_TYPE::HLV_TIME end;
    float value = 0;  // a control's value
};

// The session pointer is ignored by every callback, so one probe attached to two sessions mixes
// their events and only the SN or handle can separate them. There is no way to clear the list; a
// fresh count needs a new probe.
class ResourceProbe : public SOKEL_LIB::INetNotifier {
public:
    using Events = std::vector<ResourceEvent>;
    using NetSession = SOKEL_LIB::NetSession;
    using MediaInfo = KvDOMAIN::MediaInfo;
    using HLV_TIME = HLV_DATA_TYPE::HLV_TIME;

    Events All() const;
    Events Of(const std::string& name) const;
    // With the defaults, waits up to ten seconds for one event. A count of 0 is met at once.
    bool WaitFor(const std::string& name, std::size_t count = 1,
                 std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;
    // Waits for a callback of that name that matches; found receives it.
    bool WaitForMatch(const std::string& name,
                      const std::function<bool(const ResourceEvent&)>& match, ResourceEvent* found,
                      std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;

    // The query callbacks put the SN in a, so an answer can be matched to the request that got
    // that number.
    long onQueryDepartmentR(NetSession*, int sn, int result,
                            std::vector<KvDOMAIN::Department>& list) override;
    long onQueryCameraR(NetSession*, int sn, int result,
                        std::vector<KvDOMAIN::Camera>& list) override;
    long onQueryUserIDInfoR(NetSession*, int sn, int result, KvDOMAIN::UserIDInfo& info) override;
    long onQueryAssetDirR(NetSession*, int sn, int result,
                          std::vector<KvDOMAIN::AssetInfo>& list) override;
    long onQueryMonitorWallR(NetSession*, int sn, std::vector<KvDOMAIN::MonitorWall>& list,
                             int errorCode, std::string errorInfo) override;
    long onQuerySceneDirR(NetSession*, int sn, int result, std::vector<KvDOMAIN::Scene>& scenes,
                          std::vector<KvDOMAIN::Scene_Camera>& cameras) override;
    long onQueryCustomGroupDirR(NetSession*, int sn, int result,
                                std::vector<KvDOMAIN::CustomGroup>& groups,
                                std::vector<KvDOMAIN::Group_Camera>& cameras) override;
    // The two overloads are recorded under different names: this one as onQueryTemplateContentR,
    // the next as onQueryCustomGroupTemplateDirR.
    long onQueryCustomGroupTemplateDirR(NetSession*, int sn, int result,
                                        std::vector<KvDOMAIN::CustomGroup>& groups,
                                        std::vector<KvDOMAIN::Group_Camera>& cameras) override;
    long onQueryCustomGroupTemplateDirR(NetSession*, int sn, int result,
                                        std::vector<KvDOMAIN::GroupTemplet>& list) override;
    long onQueryPurviewR(NetSession*, int sn, int result,
                         std::vector<KvDOMAIN::Purview>& list) override;
    // The device id is stored in text, as ids holds the names of the files found.
    long onSearchRecordFileByTimeR(NetSession*, const char* deviceId, int sn, int result, int total,
                                   std::vector<KvDOMAIN::RecordInfo>& list) override;

    // From here on a is the media handle instead of the SN. The two kinds of number may coincide,
    // so compare a only between events whose names are of the same kind.
    long onRealtimeVodR(NetSession*, long handle, const char* subject, MediaInfo* media,
                        int result) override;
    long onRealtimeVodByeR(NetSession*, long handle, int status) override;
    long onVoiceTalkbackR(NetSession*, long handle, const char* subject, MediaInfo* media,
                          int result) override;
    long onVoiceTalkbackByeR(NetSession*, long handle, int status) override;
    long onRecordPlaybackR(NetSession*, long handle, const char* subject, int result,
                           HLV_TIME& start, HLV_TIME& end, MediaInfo* media) override;
    long onRecordPlaybackControlR(NetSession*, long handle, int status) override;
    long onRecordPlaybackByeR(NetSession*, long handle, int status) override;
    long onRecordPlaybackEnd(NetSession*, long handle, int notifyType) override;
    long onRecordDownloadR(NetSession*, long handle, const char* subject, int result,
                           HLV_TIME& start, HLV_TIME& end, MediaInfo* media) override;
    long onRecordDownloadControlR(NetSession*, long handle, int status) override;
    long onRecordDownloadByeR(NetSession*, long handle, int status) override;
    long onRecordDownloadEnd(NetSession*, long handle, int notifyType) override;
    long onTrfcVioPicSubscribeR(NetSession*, long handle, const char* subject, int result,
                                MediaInfo* media) override;
    long onTrfcVioPicSubscribeByeR(NetSession*, long handle, int status) override;
    long onForceCloseStreamNotify(NetSession*, int type, long handle, int status) override;

    // The callbacks of this group that open a stream pass no result; b is 0 for them unless they
    // bring a uri parameter.
    long onRealtimeVod(NetSession*, long handle, const char* subject, MediaInfo* media) override;
    long onRealtimeVodAck(NetSession*, long handle, MediaInfo* media) override;
    long onRealtimeVodBye(NetSession*, long handle) override;
    long onVoiceTalkback(NetSession*, long handle, const char* subject, MediaInfo* media) override;
    long onVoiceTalkbackAck(NetSession*, long handle, MediaInfo* media) override;
    long onVoiceTalkbackBye(NetSession*, long handle) override;
    long onRecordPlayback(NetSession*, long handle, const char* subject, HLV_TIME& start,
                          HLV_TIME& end, std::int64_t length, MediaInfo* media,
                          int uriParameter) override;
    long onRecordPlaybackAck(NetSession*, long handle, MediaInfo* media) override;
    long onRecordPlaybackControl(NetSession*, long handle,
                                 HLV_DATA_TYPE::MediaControl* control) override;
    long onRecordPlaybackBye(NetSession*, long handle) override;
    long onRecordPlaybackEndR(NetSession*, long handle, int status) override;
    long onRecordDownload(NetSession*, long handle, const char* subject, HLV_TIME& start,
                          HLV_TIME& end, std::int64_t length, MediaInfo* media,
                          int uriParameter) override;
    long onRecordDownloadAck(NetSession*, long handle, MediaInfo* media) override;
    long onRecordDownloadControl(NetSession*, long handle,
                                 HLV_DATA_TYPE::MediaControl* control) override;
    long onRecordDownloadBye(NetSession*, long handle) override;
    long onRecordDownloadEndR(NetSession*, long handle, int status) override;
    long onTrfcVioPicSubscribe(NetSession*, long handle, const char* subject,
                               MediaInfo* media) override;
    long onTrfcVioPicSubscribeAck(NetSession*, long handle, MediaInfo* media) override;
    long onTrfcVioPicSubscribeBye(NetSession*, long handle) override;

private:
    // Takes lock_ itself, so it must not be called with the lock held.
    long Record(ResourceEvent event);

    // Mutable, like changed_, because the const reads and waits have to lock it.
    mutable std::mutex lock_;
    // Signalled after each append. It is always waited on with lock_, the mutex that guards the
    // list its conditions read.
    mutable std::condition_variable changed_;
    Events events_;  // guarded by lock_
};

}  // namespace kvsokeltest
