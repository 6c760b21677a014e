/*
 * Runs the panel's side of a voice call with a camera. A start passes the online test, the right
 * check and, when a call is already running, the operator's consent to end it, before the business
 * manager is asked for the new one. A refusal at any of these steps leaves the running call alone.
 * Success is passed to the item states and the grid, a failure only to the operator as a tip.
 */
#include "plugins/Lumet/Panel/PanelTalkback.h"

#include <cstdio>

#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/DlgOperateTip.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Panel/CameraItemStates.h"
#include "plugins/Lumet/Panel/CameraLiveState.h"
#include "plugins/Lumet/Panel/LivePanelTrees.h"

namespace {

constexpr int kTalkbackRight = 6;
constexpr long kAudioDevicesFailed = -1353;

}  // namespace

CPanelTalkback::CPanelTalkback(DevicePanelContext& context, CLivePanelTrees& trees,
                               CCameraItemStates& states)
    : CDevicePanelPart(context, trees), states_(states) {}

// Only a granted right talks: a code the rights cache cannot place refuses as well.
bool CPanelTalkback::CheckTalkbackPrivilege(const char* cameraId) {
    const long right = context_.business->JudgePrivilege(cameraId, kTalkbackRight);
    if (right == kPrivilegeGranted) return true;
    // The tip only explains: without one the refusal stands all the same.
    if (CDlgOperateTip* tip = CDlgOperateTip::GetInstance(context_.skin))
        tip->ShowTip(right == kPrivilegeDenied ? "权限不足,无法进行语音对讲"
                                               : "权限未知,无法进行语音对讲");
    return false;
}

void CPanelTalkback::StartTalkback(const KvItemInfo& camera, bool fromList) {
    IBusiness* business = context_.business;
    if (business == nullptr) return;
    if (!camera.online) {
        context_.ShowOfflineMessage();
        return;
    }
    if (!CheckTalkbackPrivilege(camera.id.c_str())) return;
    char talking[sizeof KvDOMAIN::Camera::DeviceID] = {};
    // IsStartTalkBack fills talking with the id of the camera in the running call, which GetCamera
    // turns into the name for the question.
    if (business->IsStartTalkBack(talking, sizeof talking)) {
        KvDOMAIN::Camera record;
        business->GetCamera(talking, record);
        char question[256] = {};
        std::snprintf(question, sizeof question, "程序将先关闭 \"%s\" 的语音通话,是否继续？",
                      record.Name.c_str());
        if (context_.ShowMessage(1, fromList ? "提示" : "", question) != IDOK) return;
        if (context_.grid != nullptr) context_.grid->StopTalkback();
    }
    const long started = business->StartTalkBack(camera.id.c_str());
    // Zero or more means started; of the negative codes only -1353 gets its own text, about the
    // speaker or microphone.
    if (started >= 0) {
        states_.UpdateCameraState(camera.id.c_str(), lumet::CameraEvent::kTalkOn);
        if (context_.grid != nullptr) context_.grid->OnTalkState(camera.id.c_str(), true);
        return;
    }
    // Whatever the failed start opened is closed again.
    business->StopTalkBack();
    if (CDlgCommonInfoTip* tip = CDlgCommonInfoTip::GetInstance(context_.skin))
        tip->ShowTip(started == kAudioDevicesFailed ? "扬声器或麦克风工作异常!"
                                                    : "启动语音对讲失败!");
}

void CPanelTalkback::StopTalkback() {
    KvItemInfo camera;
    // The selected item supplies the id for the grid; with nothing selected the method ends before
    // any stop.
    if (context_.business == nullptr || !trees_.DescribeSelected(camera)) return;
    context_.business->StopTalkBack();
    if (context_.grid != nullptr) context_.grid->OnTalkState(camera.id.c_str(), false);
}
