// Talkback from the device panel: started from a camera's menu or a search row, stopped from
// the camera's menu. The business manager runs the one talkback; the tree and the grid are
// told of the change.
#include <cstdio>

#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/DlgOperateTip.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Panel/CameraLiveState.h"
#include "plugins/Lumet/Panel/DlgDeviceGroup.h"

namespace {

constexpr int kTalkbackRight = 6;
constexpr long kAudioDevicesFailed = -1353;

}  // namespace

// Only a granted right talks: a code the rights cache cannot place refuses as well.
bool CDlgDeviceGroup::CheckTalkbackPrivilege(const char* cameraId) {
    const long right = m_pBusiness->JudgePrivilege(cameraId, kTalkbackRight);
    if (right == kPrivilegeGranted) return true;
    if (CDlgOperateTip* tip = CDlgOperateTip::GetInstance(m_hSkin))
        tip->ShowTip(right == kPrivilegeDenied ? "权限不足,无法进行语音对讲"
                                               : "权限未知,无法进行语音对讲");
    return false;
}

void CDlgDeviceGroup::StartTalkback(const KvItemInfo& camera, bool fromList) {
    if (m_pBusiness == nullptr) return;
    if (!camera.online) {
        ShowOfflineMessage();
        return;
    }
    if (!CheckTalkbackPrivilege(camera.id.c_str())) return;
    char talking[sizeof KvDOMAIN::Camera::DeviceID] = {};
    if (m_pBusiness->IsStartTalkBack(talking, sizeof talking)) {
        KvDOMAIN::Camera record;
        m_pBusiness->GetCamera(talking, record);
        char question[256] = {};
        std::snprintf(question, sizeof question, "程序将先关闭 \"%s\" 的语音通话,是否继续？",
                      record.Name.c_str());
        if (ShowMessage(1, fromList ? "提示" : "", question) != IDOK) return;
        if (m_pVideoView != nullptr) m_pVideoView->StopTalkback();
    }
    const long started = m_pBusiness->StartTalkBack(camera.id.c_str());
    if (started >= 0) {
        UpdateCameraState(camera.id.c_str(), lumet::CameraEvent::kTalkOn);
        if (m_pVideoView != nullptr) m_pVideoView->OnTalkState(camera.id.c_str(), true);
        return;
    }
    // Whatever the failed start opened is closed again.
    m_pBusiness->StopTalkBack();
    if (CDlgCommonInfoTip* tip = CDlgCommonInfoTip::GetInstance(m_hSkin))
        tip->ShowTip(started == kAudioDevicesFailed ? "扬声器或麦克风工作异常!"
                                                    : "启动语音对讲失败!");
}

void CDlgDeviceGroup::StopTalkback() {
    KvItemInfo camera;
    if (m_pBusiness == nullptr || !DescribeItem(m_tree.GetSelectedItem(), camera)) return;
    m_pBusiness->StopTalkBack();
    if (m_pVideoView != nullptr) m_pVideoView->OnTalkState(camera.id.c_str(), false);
}
