/*
 * Receives the signalling library's callbacks and sorts them onto two paths. Answers to media
 * requests are acknowledged on the session if they succeeded and then go through Dispatch to one
 * registered function; most other notices go through Forward, which swaps the session for its id
 * and calls the registered INetMediaNotifier. Both paths run on the calling thread and end before
 * the handler returns. Nothing is queued: a notice that finds no receiver is dropped, so both
 * receivers have to be registered before the first request. Every handler returns 0, whatever
 * became of the notice.
 */
#include "Channels/Tessel/NetNotifierImpl.h"

#include "Signalling/Session/NetSession.h"

// Registers the receiver of media answers; a null callback or a null user turns the delivery off.
void CNetNotifierImpl::SetAnswerCallback(TesselAnswerCallback callback, void* user) {
    // The user goes in before the callback and Dispatch reads them the other way round, so on the
    // first registration a thread that sees the callback also sees its user. With the stores
    // swapped, an answer arriving between them would find a null user and be dropped.
    answerUser_.store(user);
    answerCallback_.store(callback);
}

// A notice that has already passed the load in Forward still runs on the previous object, so that
// object has to outlive it. Null turns the forwarding off.
void CNetNotifierImpl::SetNotifier(INetMediaNotifier* notifier) { notifier_.store(notifier); }

// Runs the call at once on this thread. The handlers' lambdas capture their arguments by
// reference, which holds only because the call is neither stored nor handed to another thread.
template <typename F>
void CNetNotifierImpl::Forward(SOKEL_LIB::NetSession* session, F call) {
    // Loaded once, so that the null test and the call use the same pointer even if SetNotifier
    // runs in between.
    INetMediaNotifier* notifier = notifier_.load();
    if (notifier == nullptr) return;
    // A missing session does not stop the notice: it goes on with the id -1, which the notifier
    // has to be ready for.
    const long sid = session == nullptr ? -1 : session->GetSessionID();
    call(*notifier, sid);
}

// Passes the answer on whatever the result, so a failed request reaches the factory too, possibly
// with a null answer.
void CNetNotifierImpl::Dispatch(long handle, const char* text, KvDOMAIN::MediaInfo* answer,
                                int result) {
    TesselAnswerCallback callback = answerCallback_.load();
    void* user = answerUser_.load();
    // Both have to be set: a callback registered with a null user is never called.
    if (callback != nullptr && user != nullptr) callback(handle, text, answer, result, user);
}

// The acknowledgement comes before the dispatch, so the session has been given it by the time the
// factory's callback starts. With a result of -1, for example, the acknowledgement is skipped but
// the factory still gets the -1.
long CNetNotifierImpl::onRealtimeVodR(SOKEL_LIB::NetSession* session, long handle, const char* text,
                                      KvDOMAIN::MediaInfo* answer, int result) {
    // The acknowledgement is a call on the session and carries the answer, so it needs both
    // pointers as well as a result of 0. Its own outcome is not looked at.
    if (result == 0 && answer != nullptr && session != nullptr) {
        session->RealtimeVodAck(handle, answer);
    }
    Dispatch(handle, text, answer, result);
    return 0;
}

// The answer to a hang-up ends here: neither the factory nor the notifier hears of it.
long CNetNotifierImpl::onRealtimeVodByeR(SOKEL_LIB::NetSession*, long, int) { return 0; }

// Follows the same steps as onRealtimeVodR; only the acknowledgement sent is the talkback one.
long CNetNotifierImpl::onVoiceTalkbackR(SOKEL_LIB::NetSession* session, long handle,
                                        const char* text, KvDOMAIN::MediaInfo* answer, int result) {
    if (result == 0 && answer != nullptr && session != nullptr) {
        session->VoiceTalkbackAck(handle, answer);
    }
    Dispatch(handle, text, answer, result);
    return 0;
}

// The two times are left unnamed and go no further. The result comes before the answer in this
// signature but after it in Dispatch, so the arguments change places on the way.
long CNetNotifierImpl::onRecordPlaybackR(SOKEL_LIB::NetSession* session, long handle,
                                         const char* text, int result, HLV_DATA_TYPE::HLV_TIME&,
                                         HLV_DATA_TYPE::HLV_TIME&, KvDOMAIN::MediaInfo* answer) {
    if (result == 0 && answer != nullptr && session != nullptr) {
        session->RecordPlaybackAck(handle, answer);
    }
    Dispatch(handle, text, answer, result);
    return 0;
}

// The platform takes the playback acknowledgement for a download too.
long CNetNotifierImpl::onRecordDownloadR(SOKEL_LIB::NetSession* session, long handle,
                                         const char* text, int result,
                                         HLV_DATA_TYPE::HLV_TIME& start,
                                         HLV_DATA_TYPE::HLV_TIME& end,
                                         KvDOMAIN::MediaInfo* answer) {
    // The times are handed over only to fill the signature, as the playback handler does not read
    // them.
    return onRecordPlaybackR(session, handle, text, result, start, end, answer);
}

// There is no session argument here, so this handler does without Forward and the notifier gets no
// session id.
int CNetNotifierImpl::onSendGPSInfo(std::string id, std::string info) {
    if (INetMediaNotifier* notifier = notifier_.load()) notifier->onSendGPSInfo(id, info);
    return 0;
}

// This single-device form of the status notice is not forwarded; the list form,
// onDeviceOnOffStatusNotify, is.
long CNetNotifierImpl::onNotifyDeviceStatus(SOKEL_LIB::NetSession*, const char*, bool) { return 0; }

long CNetNotifierImpl::onCommonMsgNotify(SOKEL_LIB::NetSession* session, int a1, std::string a2) {
    // Unlike the other forwarded notices, this one is dropped when there is no session, instead of
    // going on with the id -1.
    if (session == nullptr) return 0;
    Forward(session, [&](INetMediaNotifier& n, long sid) { n.onCommonMsgNotify(sid, a1, a2); });
    return 0;
}

long CNetNotifierImpl::onQueryDepartmentR(SOKEL_LIB::NetSession* session, int a1, int a2,
                                          std::vector<KvDOMAIN::Department>& a3) {
    // The notifier's method is spelled OnQureyDepartmentR in its interface, so the name has to
    // stay as it is here.
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.OnQureyDepartmentR(sid, a1, a2, a3); });
    return 0;
}

long CNetNotifierImpl::onQueryCameraR(SOKEL_LIB::NetSession* session, int a1, int a2,
                                      std::vector<KvDOMAIN::Camera>& a3) {
    Forward(session, [&](INetMediaNotifier& n, long sid) { n.OnQureyCameraR(sid, a1, a2, a3); });
    return 0;
}

long CNetNotifierImpl::onQueryUserIDInfoR(SOKEL_LIB::NetSession* session, int a1, int a2,
                                          KvDOMAIN::UserIDInfo& a3) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onQueryUserIDInfoR(sid, a1, a2, a3); });
    return 0;
}

long CNetNotifierImpl::onQueryAssetDirR(SOKEL_LIB::NetSession* session, int a1, int a2,
                                        std::vector<KvDOMAIN::AssetInfo>& a3) {
    Forward(session, [&](INetMediaNotifier& n, long sid) { n.onQueryAssetDirR(sid, a1, a2, a3); });
    return 0;
}

// The text a4 is this call's own copy; the lambda refers to it, and it lives until the handler
// returns.
long CNetNotifierImpl::onQueryMonitorWallR(SOKEL_LIB::NetSession* session, int a1,
                                           std::vector<KvDOMAIN::MonitorWall>& a2, int a3,
                                           std::string a4) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onQueryMonitorWallR(sid, a1, a2, a3, a4); });
    return 0;
}

// The text a1 is not copied here and belongs to the library's side, so whoever wants it after the
// callback has to take a copy in time.
long CNetNotifierImpl::onSearchRecordFileByTimeR(SOKEL_LIB::NetSession* session, const char* a1,
                                                 int a2, int a3, int a4,
                                                 std::vector<KvDOMAIN::RecordInfo>& a5) {
    Forward(session, [&](INetMediaNotifier& n, long sid) {
        n.onSearchRecordFileByTimeR(sid, a1, a2, a3, a4, a5);
    });
    return 0;
}

// The value a2 goes on as it came; a hang-up reaches the same notifier method through
// onRecordPlaybackBye, with 0 in its place.
long CNetNotifierImpl::onRecordPlaybackEnd(SOKEL_LIB::NetSession* session, long a1, int a2) {
    Forward(session, [&](INetMediaNotifier& n, long sid) { n.onRecordPlaybackEnd(sid, a1, a2); });
    return 0;
}

// The platform hanging up a playback has sent all it will: its recording ends as on the end
// notice, and what came is played out rather than waited for until the receive time-out.
long CNetNotifierImpl::onRecordPlaybackBye(SOKEL_LIB::NetSession* session, long a1) {
    // The hang-up brings no code of its own, hence the fixed 0. Nothing here merges it with an end
    // notice, so if both arrive for one a1 the notifier is called twice and has to bear the
    // repeat.
    Forward(session, [&](INetMediaNotifier& n, long sid) { n.onRecordPlaybackEnd(sid, a1, 0); });
    return 0;
}

// A download shares the playback path for its answer but not for its end, which has a notifier
// method of its own.
long CNetNotifierImpl::onRecordDownloadEnd(SOKEL_LIB::NetSession* session, long a1, int a2) {
    Forward(session, [&](INetMediaNotifier& n, long sid) { n.onRecordDownloadEnd(sid, a1, a2); });
    return 0;
}

// Both lists go on in a single call, so the notifier can match scenes and cameras without waiting
// for a second notice.
long CNetNotifierImpl::onQuerySceneDirR(SOKEL_LIB::NetSession* session, int a1, int a2,
                                        std::vector<KvDOMAIN::Scene>& a3,
                                        std::vector<KvDOMAIN::Scene_Camera>& a4) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onQuerySceneDirR(sid, a1, a2, a3, a4); });
    return 0;
}

long CNetNotifierImpl::onQueryCustomGroupDirR(SOKEL_LIB::NetSession* session, int a1, int a2,
                                              std::vector<KvDOMAIN::CustomGroup>& a3,
                                              std::vector<KvDOMAIN::Group_Camera>& a4) {
    // The interface spells this method onQueryCusomGroupDir and without the trailing R of the
    // callback, so a search for the callback's name will not find it.
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onQueryCusomGroupDir(sid, a1, a2, a3, a4); });
    return 0;
}

long CNetNotifierImpl::onQueryRecordPolicyDirR(SOKEL_LIB::NetSession* session, const char* a1,
                                               int a2, int a3, int a4,
                                               std::vector<KvDOMAIN::RecordPolicy>& a5) {
    Forward(session, [&](INetMediaNotifier& n, long sid) {
        n.onQueryRecordPolicyDirR(sid, a1, a2, a3, a4, a5);
    });
    return 0;
}

// The notifier knows this answer as onQueryPrivilegeR; the arguments keep their order.
long CNetNotifierImpl::onQueryPurviewR(SOKEL_LIB::NetSession* session, int a1, int a2,
                                       std::vector<KvDOMAIN::Purview>& a3) {
    Forward(session, [&](INetMediaNotifier& n, long sid) { n.onQueryPrivilegeR(sid, a1, a2, a3); });
    return 0;
}

long CNetNotifierImpl::onRecvDecOutChann(SOKEL_LIB::NetSession* session, int a1,
                                         std::vector<KvDOMAIN::DecOutChann>& a2, int a3,
                                         std::string a4) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onRecvDecOutChann(sid, a1, a2, a3, a4); });
    return 0;
}

long CNetNotifierImpl::onRecvDecStrategy(SOKEL_LIB::NetSession* session, int a1,
                                         std::vector<KvDOMAIN::DecStrategy>& a2, int a3,
                                         std::string a4) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onRecvDecStrategy(sid, a1, a2, a3, a4); });
    return 0;
}

long CNetNotifierImpl::onNotifyDecStrategySync(SOKEL_LIB::NetSession* session, int a1, int a2,
                                               std::vector<KvDOMAIN::DecStrategySyncInfo>& a3) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onNotifyDecStrategySync(sid, a1, a2, a3); });
    return 0;
}

// As in the other list answers, the list is passed by reference and this handler makes no copy of
// it.
long CNetNotifierImpl::onRecordRecordMark(SOKEL_LIB::NetSession* session, const char* a1, int a2,
                                          int a3, int a4, std::vector<KvDOMAIN::RecordMark>& a5) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onRecordRecordMark(sid, a1, a2, a3, a4, a5); });
    return 0;
}

long CNetNotifierImpl::onServiceImplStatusNotify(SOKEL_LIB::NetSession* session, int a1,
                                                 KvDOMAIN::ServiceImplStatusInfo& a2) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onServiceImplStatusNotify(sid, a1, a2); });
    return 0;
}

long CNetNotifierImpl::onNotifyClientTrigger(SOKEL_LIB::NetSession* session, int a1,
                                             KvDOMAIN::ClientTriggerInfo& a2) {
    Forward(session, [&](INetMediaNotifier& n, long sid) { n.onNotifyClientTrigger(sid, a1, a2); });
    return 0;
}

long CNetNotifierImpl::onDeviceGrabNotify(SOKEL_LIB::NetSession* session, int a1,
                                          KvDOMAIN::GrabDeviceInfo& a2) {
    Forward(session, [&](INetMediaNotifier& n, long sid) { n.onDeviceGrabNotify(sid, a1, a2); });
    return 0;
}

long CNetNotifierImpl::onClientUserReLoginNotify(SOKEL_LIB::NetSession* session, int a1,
                                                 KvDOMAIN::ClientUserReLoginInfo& a2) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onClientUserReLoginNotify(sid, a1, a2); });
    return 0;
}

// The text a2 is handed on without a null check, so the notifier gets exactly the pointer that the
// library gave.
long CNetNotifierImpl::onEmergencyResponse(SOKEL_LIB::NetSession* session, int a1, const char* a2,
                                           int a3) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onEmergencyResponse(sid, a1, a2, a3); });
    return 0;
}

long CNetNotifierImpl::onForceUserOfflineNotify(SOKEL_LIB::NetSession* session, int a1, int a2) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onForceUserOfflineNotify(sid, a1, a2); });
    return 0;
}

// The long stands between two ints. An int and a long convert to each other silently, so a mix-up
// of the order here could compile unnoticed.
long CNetNotifierImpl::onForceCloseStreamNotify(SOKEL_LIB::NetSession* session, int a1, long a2,
                                                int a3) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onForceCloseStreamNotify(sid, a1, a2, a3); });
    return 0;
}

// All three values are ints, so swapping them would compile without complaint; they have to stay
// in the library's order.
long CNetNotifierImpl::onDataUpdateNotify(SOKEL_LIB::NetSession* session, int a1, int a2, int a3) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onDataUpdateNotify(sid, a1, a2, a3); });
    return 0;
}

// Here the long comes first, right after the session, whereas in onForceCloseStreamNotify and
// onLockStreamNotify an int leads.
long CNetNotifierImpl::onUpdateRTStreamLevelNotify(SOKEL_LIB::NetSession* session, long a1,
                                                   int a2) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onUpdateRTStreamLevelNotify(sid, a1, a2); });
    return 0;
}

long CNetNotifierImpl::onNotifyRecordPolicyChange(SOKEL_LIB::NetSession* session,
                                                  std::vector<std::string>& a1) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onNotifyRecordPolicyChange(sid, a1); });
    return 0;
}

long CNetNotifierImpl::onDecStrategyControl(SOKEL_LIB::NetSession* session, int a1, const char* a2,
                                            bool a3) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onDecStrategyControl(sid, a1, a2, a3); });
    return 0;
}

long CNetNotifierImpl::onNotifyDecStrategyChange(SOKEL_LIB::NetSession* session, int a1, int a2,
                                                 std::vector<std::string>& a3) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onNotifyDecStrategyChange(sid, a1, a2, a3); });
    return 0;
}

long CNetNotifierImpl::onSynRuningQueryDec(SOKEL_LIB::NetSession* session, int a1, int a2) {
    Forward(session, [&](INetMediaNotifier& n, long sid) { n.onSynRuningQueryDec(sid, a1, a2); });
    return 0;
}

long CNetNotifierImpl::onDelDecStrategy(SOKEL_LIB::NetSession* session, int a1, std::string a2) {
    Forward(session, [&](INetMediaNotifier& n, long sid) { n.onDelDecStrategy(sid, a1, a2); });
    return 0;
}

// The id is const, unlike the lists in the query answers, so it can only be read on its way to the
// notifier.
long CNetNotifierImpl::onDelSpecDecOutTour(SOKEL_LIB::NetSession* session, int a1,
                                           const KvDOMAIN::SpecDecOutTourID& a2) {
    Forward(session, [&](INetMediaNotifier& n, long sid) { n.onDelSpecDecOutTour(sid, a1, a2); });
    return 0;
}

long CNetNotifierImpl::onDelSpecDecDisTourList(SOKEL_LIB::NetSession* session, int a1,
                                               const KvDOMAIN::SpecDecDisTourIDList& a2) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onDelSpecDecDisTourList(sid, a1, a2); });
    return 0;
}

long CNetNotifierImpl::onAddDecStrategyByID(SOKEL_LIB::NetSession* session, int a1,
                                            std::string a2) {
    Forward(session, [&](INetMediaNotifier& n, long sid) { n.onAddDecStrategyByID(sid, a1, a2); });
    return 0;
}

long CNetNotifierImpl::onAddSpecDecOutTourByID(SOKEL_LIB::NetSession* session, int a1,
                                               const KvDOMAIN::SpecDecOutTourID& a2) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onAddSpecDecOutTourByID(sid, a1, a2); });
    return 0;
}

long CNetNotifierImpl::onAddSpecDecDisTourListByID(SOKEL_LIB::NetSession* session, int a1,
                                                   const KvDOMAIN::SpecDecDisTourIDList& a2) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onAddSpecDecDisTourListByID(sid, a1, a2); });
    return 0;
}

// Combines a const id list with a flag and a text; the text is this call's copy, the list is the
// library's object.
long CNetNotifierImpl::onReplaceSpecDecDisTourByID(SOKEL_LIB::NetSession* session, int a1,
                                                   const KvDOMAIN::SpecDecDisTourIDList& a2,
                                                   bool a3, std::string a4) {
    Forward(session, [&](INetMediaNotifier& n, long sid) {
        n.onReplaceSpecDecDisTourByID(sid, a1, a2, a3, a4);
    });
    return 0;
}

long CNetNotifierImpl::onLockStreamNotify(SOKEL_LIB::NetSession* session, int a1, long a2,
                                          bool a3) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onLockStreamNotify(sid, a1, a2, a3); });
    return 0;
}

long CNetNotifierImpl::onDecoderRestartNotify(SOKEL_LIB::NetSession* session, int a1,
                                              std::string a2) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onDecoderRestartNotify(sid, a1, a2); });
    return 0;
}

// Goes on under another name, onTesselException. An exception without a session is still reported,
// with the id -1.
long CNetNotifierImpl::onException(SOKEL_LIB::NetSession* session, int a1) {
    Forward(session, [&](INetMediaNotifier& n, long sid) { n.onTesselException(sid, a1); });
    return 0;
}

long CNetNotifierImpl::onDeviceOnOffStatusNotify(SOKEL_LIB::NetSession* session, int a1,
                                                 std::vector<KvDOMAIN::DeviceOnOffStatus>& a2) {
    Forward(session,
            [&](INetMediaNotifier& n, long sid) { n.onDeviceOnOffStatusNotify(sid, a1, a2); });
    return 0;
}

// The two texts and the rectangle are taken by value, so the lambda refers to copies that live
// until this call returns.
long CNetNotifierImpl::onUpdateDecOutStrategyPos(SOKEL_LIB::NetSession* session, int a1,
                                                 std::string a2, std::string a3,
                                                 HLV_DATA_TYPE::HLV_RECT a4) {
    Forward(session, [&](INetMediaNotifier& n, long sid) {
        n.onUpdateDecOutStrategyPos(sid, a1, a2, a3, a4);
    });
    return 0;
}
