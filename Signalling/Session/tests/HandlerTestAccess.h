/*
 * Lets a test find out which answer slots of a live session take an answer, and reach some of its
 * tables directly. The work goes in three steps with one transaction number: Expect opens a wait
 * in each listed slot, the test delivers an answer, and Woken asks the same slots and returns the
 * names of those that got it. The functions are static and keep nothing between calls, so the
 * session passed in holds the whole state. What a test does through the returned pointers and
 * references therefore acts on that session itself.
 */
#pragma once
// What the handler tests reach inside a session: every answer slot by name, so that a test
// can tell which one an answer woke, and the tables of the answers keyed by SN.
#include <string>
#include <utility>
#include <vector>

#include "Signalling/Session/NetSessionImpl.h"

namespace SOKEL_LIB {

class HandlerTestAccess {
public:
    using NamedSlot = std::pair<std::string, AnswerSlot*>;

    // The list is built anew on each call and points into the session, so it must not outlive it.
    // A slot left out here is neither armed nor asked, and an answer that woke it would go
    // unnoticed. The strings are what Woken returns.
    static std::vector<NamedSlot> Slots(NetSessionImpl& s) {
        return {
            {"keepalive", &s.keepaliveSlot_},
            {"responseStatus", &s.responseStatusSlot_},
            {"commonMsg", &s.commonMsgSlot_},
            {"streamLevel", &s.streamLevelSlot_},
            {"deviceStatusNotice", &s.deviceStatusNoticeSlot_},
            {"camera", &s.cameraSlot_},
            {"department", &s.departmentSlot_},
            {"userInfo", &s.userInfoSlot_},
            {"privilege", &s.privilegeSlot_},
            {"ptz", &s.ptzSlot_},
            {"password", &s.passwordSlot_},
            {"customGroup", &s.customGroupSlot_},
            {"customGroupUpload", &s.customGroupUploadSlot_},
            {"customGroupCameraUpload", &s.customGroupCameraUploadSlot_},
            {"asset", &s.assetSlot_},
            {"monitorWall", &s.monitorWallSlot_},
            {"scene", &s.sceneSlot_},
            {"sceneUpload", &s.sceneUploadSlot_},
            {"sceneCameraUpload", &s.sceneCameraUploadSlot_},
            {"templateCatalog", &s.templateCatalogSlot_},
            {"templateContent", &s.templateContentSlot_},
            {"deviceStatusQuery", &s.deviceStatusQuerySlot_},
            {"deviceOnOff", &s.deviceOnOffSlot_},
            {"recordSearch", &s.recordSearchSlot_},
            {"recordAnswer", &s.recordAnswerSlot_},
            {"decOutChann", &s.decOutChannSlot_},
            {"strategyCatalog", &s.strategyCatalogSlot_},
            {"strategyUpload", &s.strategyUploadSlot_},
            {"strategyPosition", &s.strategyPositionSlot_},
            {"strategyControl", &s.strategyControlSlot_},
            {"strategyChange", &s.strategyChangeSlot_},
            {"strategySync", &s.strategySyncSlot_},
            {"runningStrategy", &s.runningStrategySlot_},
            {"subscription", &s.subscriptionSlot_},
            {"recordMark", &s.recordMarkSlot_},
            {"serviceAddr", &s.serviceAddrSlot_},
            {"alarmNotice", &s.alarmNoticeSlot_},
            {"grabNotice", &s.grabNoticeSlot_},
            {"streamLock", &s.streamLockSlot_},
            {"lockNotice", &s.lockNoticeSlot_},
            {"clientTrigger", &s.clientTriggerSlot_},
            {"recordTrigger", &s.recordTriggerSlot_},
            {"reloginNotice", &s.reloginNoticeSlot_},
            {"emergencyRequest", &s.emergencyRequestSlot_},
            {"emergencyAnswer", &s.emergencyAnswerSlot_},
        };
    }

    // The names of the slots that took an answer for this transaction: each slot expects it
    // before the answer is delivered (Expect), then is asked once (Woken).
    static void Expect(NetSessionImpl& s, long transaction) {
        // Arms the whole list and not just the slot a test has in mind, so that an answer routed
        // to the wrong slot shows up too.
        for (const NamedSlot& slot : Slots(s)) slot.second->Table().Expect(transaction);
    }
    // The names come in the order of Slots, and the result is empty when no slot took the answer.
    static std::vector<std::string> Woken(NetSessionImpl& s, long transaction) {
        std::vector<std::string> woken;
        for (const NamedSlot& slot : Slots(s)) {
            AnswerSlot::Answers::Answer answer;
            // Only the outcome counts here and the answer's content is dropped. Any other outcome
            // leaves the slot out, so the answer must have been delivered before this call.
            if (slot.second->Table().Await(transaction, 0, &answer) ==
                AnswerSlot::Answers::Outcome::kAnswered) {
                woken.push_back(slot.first);
            }
        }
        return woken;
    }

    static KeyedAnswers<KvDOMAIN::ServiceImplInfo>& ServiceResults(NetSessionImpl& s) {
        return s.serviceResult_;
    }
    static KeyedAnswers<KvDOMAIN::WebServiceImplInfo>& WebServiceResults(NetSessionImpl& s) {
        return s.webServiceResult_;
    }
    static KeyedAnswers<bool>& PasswordResults(NetSessionImpl& s) { return s.passwordResult_; }
    static PendingAnswers& Pending(NetSessionImpl& s) { return s.pendingAnswers_; }
};

}  // namespace SOKEL_LIB
