// What the business manager's notices do to the grid, its panes and its tip. They arrive here
// on the GUI thread (LiveViewNotices), in the order they came.
#include <cstring>

#include "Business/IBusiness.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Pane/PaneTexts.h"
#include "plugins/Lumet/Panel/CameraLiveState.h"

using lumet::Format;

namespace {

// Turns each notice into calls on a pane, changes to the registry of opened cameras and a text for
// the tip. The pane is found by play handle for a play status and by camera id for grab and GPS
// notices; for talkback the business manager is asked which camera is talking. Two local helpers
// choose the wording by result code. The texts leave through ShowInfoTip, which drops them while
// the tip has no window.
constexpr int kGrabStream = 0;
constexpr int kGrabLock = 1;

std::string EmergencyText(int result, const std::string& name) {
    const char* pattern = nullptr;
    switch (result) {
        case -1: pattern = "摄像机: %s,\n应急请求\n错误"; break;
        case 0: pattern = "摄像机: %s,\n应急请求\n允许"; break;
        case 1: pattern = "摄像机: %s,\n应急请求\n被拒绝"; break;
        case 2: pattern = "摄像机: %s,\n应急请求\n被取消（或时间到）"; break;
        case 3: pattern = "摄像机: %s,\n应急请求\n被占用（其他单位）"; break;
        case 4: pattern = "摄像机: %s,\n应急请求\n已成功"; break;
        case 5: pattern = "摄像机: %s,\n应急请求\n已发送"; break;
        default: return std::string();
    }
    std::string text = pattern;
    // Each pattern holds exactly one %s, so find succeeds. The name is put in by replacement, not
    // by formatting, so percent signs in it do no harm: result 0 and the name Gate give a text
    // that starts with "摄像机: Gate,".
    text.replace(text.find("%s"), 2, name);
    return text;
}

std::string TalkbackText(int status, const std::string& name) {
    switch (status) {
        case -1201: return Format("%s 语音对讲权限不足!", name.c_str());
        case -1321: return Format("语音对讲异常终止[%s 摄像机被管理员移除!]", name.c_str());
        case -1320: return Format("语音对讲异常终止[%s 对讲权限被管理员取消!]", name.c_str());
        // A code without its own wording is shown as a number. Status 0 does not get here, as
        // OnTalkbackStatus returns before asking for a text.
        default: return Format("%s 语音对讲连接错误[%d]", name.c_str(), status);
    }
}

}  // namespace

void CDlgVideoView::ShowInfoTip(const std::string& text) {
    if (m_pInfoTip != nullptr && m_pInfoTip->GetSafeHwnd() != 0) m_pInfoTip->ShowTip(text);
}

// A status for a handle no pane holds (the pane closed meanwhile) is dropped.
void CDlgVideoView::ApplyPlayStatus(long playHandle, int status) {
    if (playHandle < 0) return;
    CLiveVideoWnd* pane = FindVideoWndByHandle(playHandle);
    if (pane == nullptr || pane->GetSafeHwnd() == 0) return;
    pane->OnPlayStatus(status);
    // Only status 0 on an opened pane is reported as running to the tree and the bar; other
    // statuses end with the pane itself.
    if (status == 0 && pane->IsOpened())
        ReportCameraEvent(pane->CameraId(), lumet::CameraEvent::kRunning);
}

void CDlgVideoView::OnTalkbackStatus(int status) {
    if (m_pBusiness == nullptr) return;
    char talking[sizeof KvDOMAIN::Camera::DeviceID] = {};
    // The id has to be read before EndTalkback, which stops the very talk this call reports.
    if (!m_pBusiness->IsStartTalkBack(talking, sizeof talking)) return;
    KvDOMAIN::Camera camera;
    m_pBusiness->GetCamera(talking, camera);
    // Zero is no error: the talk goes on and no tip appears. Any other status ends it below.
    if (status == 0) return;
    const std::string text = TalkbackText(status, camera.Name);
    EndTalkback();
    if (!text.empty()) ShowInfoTip(text);
}

void CDlgVideoView::OnGrabNotice(const KvDOMAIN::GrabDeviceInfo& info) {
    const char* camera = info.BeGrabDeviceID.c_str();
    // Losing the stream closes the video, while losing the lock leaves it playing and only takes
    // the lock from the pane. Other grab types are ignored.
    if (info.GrabType == kGrabStream) {
        ShowInfoTip(Format("实时视频播放被抢占，摄像机ID：%s，抢占用户：%s，抢占用户IP：%s", camera,
                           info.UserName.c_str(), info.IP.c_str()));
        CloseOpenedVideo(camera);
    } else if (info.GrabType == kGrabLock) {
        ShowInfoTip(Format("摄像机 %s 锁被抢占,抢占用户：%s，抢占用户IP：%s", camera,
                           info.UserName.c_str(), info.IP.c_str()));
        if (CLiveVideoWnd* pane = FindVideoWnd(camera)) pane->LoseLock();
    }
}

// Only a registered camera is closed; one played without registering keeps playing.
void CDlgVideoView::CloseOpenedVideo(const char* cameraId) {
    // This shared pointer keeps the record alive while CloseVideo runs, even though the pane's
    // report back (OnVideoClosed) removes the camera from the registry.
    OpenedVideoPtr record;
    m_openedVideos.TakeOpenedVideo(cameraId, record);
    if (record == nullptr) return;
    if (record->m_pWnd != nullptr) record->m_pWnd->CloseVideo();
    if (m_pBusiness == nullptr) return;
    char talking[sizeof KvDOMAIN::Camera::DeviceID] = {};
    // Only a talk with this same camera is stopped; one with another camera goes on.
    if (m_pBusiness->IsStartTalkBack(talking, sizeof talking) &&
        std::strcmp(talking, cameraId) == 0) {
        m_pBusiness->StopTalkBack();
    }
}

// Without the tip the answer is not recorded either.
void CDlgVideoView::OnEmergencyAnswer(const std::string& cameraId, int result) {
    if (m_pInfoTip == nullptr || m_pInfoTip->GetSafeHwnd() == 0 || m_pBusiness == nullptr) return;
    KvDOMAIN::Camera camera;
    m_pBusiness->GetCamera(cameraId.c_str(), camera);
    m_pBusiness->SetCameraEmergencyStatus(cameraId.c_str(), result);
    ShowInfoTip(EmergencyText(result, camera.Name));
}

void CDlgVideoView::OnGpsInfo(const std::string& cameraId, const std::string& text) {
    // FindVideoWnd looks at opened panes only, so a position for a camera that is not shown is
    // dropped.
    if (CLiveVideoWnd* pane = FindVideoWnd(cameraId.c_str())) pane->SetGpsText(text);
}

void CDlgVideoView::OnCommonMessage(const std::string& text) { ShowInfoTip(text); }
