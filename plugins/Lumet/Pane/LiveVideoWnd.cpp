/*
 * Runs one numbered video pane of a grid: it opens and closes a camera's stream, carries out
 * commands on it and floats bars over it. OpenVideo checks the right and the online state, starts
 * play and keeps the handle that recording, sound, snapshot and lock use. OnVideoArrived marks the
 * stream as running, and CloseVideo resets the pane. The state flags drive the tool buttons, the
 * menu and the bars. Mouse events go to the grid through TellGrid, and a press in a PTZ zone
 * starts a movement that EndPtzDrag stops.
 */
#include "plugins/Lumet/Pane/LiveVideoWnd.h"

#include <QCursor>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include "Business/IBusiness.h"
#include "Business/SettingRules.h"
#include "Platform/Ui/Pointer.h"
#include "Platform/Ui/ResourceModule.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/DlgOperateTip.h"
#include "UiKit/MenuCH.h"
#include "Platform/Ui/Desktop.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/Bars/BarLayout.h"
#include "plugins/Lumet/Bars/DlgGPSInfoBar.h"
#include "plugins/Lumet/Bars/DlgLiveVideoFloatInfoBar.h"
#include "plugins/Lumet/LumetModule.h"
#include "plugins/Lumet/Pane/DlgLiveVideoFloatBar.h"
#include "plugins/Lumet/Pane/DlgLiveVideoFloatTitleBar.h"
#include "plugins/Lumet/Pane/ILiveVideoWndProc.h"
#include "plugins/Lumet/Pane/PaneFileNames.h"
#include "plugins/Lumet/Pane/PaneSeams.h"
#include "plugins/Lumet/Pane/PaneTexts.h"
#include "plugins/Lumet/Pane/PtzZones.h"
#include "plugins/Lumet/Pane/ViewShown.h"

using lumet::Format;

namespace {

// The kRight values are the rights asked of JudgePrivilege before play, PTZ and talkback.
constexpr int kRightLiveView = 1;
constexpr int kRightPtz = 2;
constexpr int kRightTalkback = 6;
constexpr int kEmergencySeconds = 3600;
// Longest folder path in characters. The buffers are one byte larger, 261 bytes, because the grid
// copies the closing zero as well.
constexpr int kFolderSize = 260;

// Log types for opening and closing a video; the other operations in this pane are logged with
// type 0.
constexpr int kLogOpen = 1;
constexpr int kLogClose = 2;

bool Answered(long result) { return result == 0; }

// A cursor drawn into the skin; the default arrow when the skin lacks it.
QCursor SkinCursor(HMODULE skin, int id) {
    std::string bytes;
    QPixmap picture;
    // The checks run from left to right, so the bytes are decoded only after the resource was
    // loaded.
    if (skin == 0 || !LoadResourceBytes(skin, static_cast<UINT>(id), RT_CURSOR, &bytes) ||
        !picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                              static_cast<uint>(bytes.size()))) {
        return QCursor(Qt::ArrowCursor);
    }
    // The hot spot is the middle of the picture: for 32 by 32 pixels it is 16, 16.
    return QCursor(picture, picture.width() / 2, picture.height() / 2);
}

}  // namespace

CLiveVideoWnd::CLiveVideoWnd() = default;

CLiveVideoWnd::~CLiveVideoWnd() = default;

BOOL CLiveVideoWnd::Create(CWnd* grid, int number, COLORREF background, bool barsNow) {
    m_nNumber = number;
    bk_colour_ = background;
    // The module's skin is the style reader's too; a grid made outside the module has only that.
    m_hSkinModule = lumet::SkinModule() != 0 ? lumet::SkinModule()
                                             : SkinXml::GetInstance()->GetSkinModule();
    // The pane number sets the control id, so panes of one grid need different numbers. The bars
    // are made only after the pane window exists, since they take it as parent or owner.
    if (!CVideoWnd::Create(RECT{}, grid, static_cast<UINT>(kFirstControlId + number)))
        return FALSE;
    m_pInfoBar = std::make_unique<CDlgLiveVideoFloatInfoBar>();
    m_pGpsBar = std::make_unique<CDlgGPSInfoBar>();
    m_pToolBar = std::make_unique<CDlgLiveVideoFloatBar>(this);
    m_pTitleBar = std::make_unique<CDlgLiveVideoFloatTitleBar>(this);
    // Without barsNow only the bar objects exist; their windows follow with the message that
    // OpenVideo posts.
    if (barsNow) MakeBars();
    return TRUE;
}

// Creates the windows of the four bars once. It may run after a video was opened, so it copies the
// current title, play handle and button states into them. The flag is set at the start, so a bar
// that could not be created is not tried again.
void CLiveVideoWnd::MakeBars() {
    // The bar objects are null once OnDestroy has run, and a late message then does nothing.
    if (m_bBarsCreated || m_pInfoBar == nullptr || m_pGpsBar == nullptr) return;
    m_bBarsCreated = true;
    if (m_pToolBar->CreateBar(m_hSkinModule)) {
        m_pToolBar->SetVisible(0);
        SyncToolButtons();
    }
    if (m_pTitleBar->CreateBar(m_hSkinModule)) {
        m_pTitleBar->SetVisible(0);
        m_pTitleBar->SetTitle(m_camera.Name);
    }
    // ShowToolBar and ShowTitleBar do nothing when the flag already equals the wish. The new
    // windows are hidden, so the flags must say so, or the layout step at the end could not show
    // them.
    m_bToolBarShown = m_bTitleBarShown = false;
    // Made at the first open, they take on what the open wanted of them.
    const bool shown = lumet::IsViewShown();
    if (m_pInfoBar->Create(this)) {
        m_pInfoBar->m_pBusiness = m_pBusiness;
        // The pane marks "no stream" with -1, the info bar with 0.
        m_pInfoBar->m_lPlayHandle = m_lPlayHandle < 0 ? 0 : m_lPlayHandle;
        m_pInfoBar->ShowBar(shown && m_bInfoBarShown);
    }
    if (m_pGpsBar->Create(this, m_hSkinModule)) {
        m_pGpsBar->m_pBusiness = m_pBusiness;
        m_pGpsBar->ShowWindow(shown && m_bGpsBarShown ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
    UpdateBarLayout();
}

// ---- settings, logs and tips ----

bool CLiveVideoWnd::SettingOn(int id) const {
    KvDOMAIN::Cavel setting;
    return m_pBusiness != nullptr && m_pBusiness->GetCavel(id, setting) == 0 &&
           std::strcmp(setting.PrimaryValue, "1") == 0;
}

// The counterpart of SettingOn for settings that are on by default: a failed read counts as on,
// while a value that was read still has to be "1".
bool CLiveVideoWnd::SettingOnUnlessOff(int id) const {
    KvDOMAIN::Cavel setting;
    if (m_pBusiness == nullptr || m_pBusiness->GetCavel(id, setting) != 0) return true;
    return std::strcmp(setting.PrimaryValue, "1") == 0;
}

int CLiveVideoWnd::SettingNumber(int id) const {
    KvDOMAIN::Cavel setting;
    if (m_pBusiness == nullptr || m_pBusiness->GetCavel(id, setting) != 0) return 0;
    // Text that does not start with a number gives 0, the same as a failed read.
    return std::atoi(setting.PrimaryValue);
}

// Adds an entry to the local operation log. The note records the outcome, and without a business
// object nothing is written.
void CLiveVideoWnd::WriteLog(int logType, const std::string& desc, bool ok) {
    if (m_pBusiness == nullptr) return;
    CLocalLogInfo entry;
    entry.nType = 1;
    entry.nLogType = logType;
    entry.szDesc = desc;
    entry.szNote = ok ? "成功" : "失败";
    m_pBusiness->WriteLocalLog(entry);
}

void CLiveVideoWnd::ShowCommonTip(const std::string& text) {
    if (CDlgCommonInfoTip* tip = CDlgCommonInfoTip::GetInstance(m_hSkinModule)) tip->ShowTip(text);
}

void CLiveVideoWnd::ShowOperateTip(const std::string& text) {
    if (CDlgOperateTip* tip = CDlgOperateTip::GetInstance(m_hSkinModule)) tip->ShowTip(text);
}

// ---- open and close ----

long CLiveVideoWnd::OpenVideo(const char* cameraId) {
    m_nReconnecting = 0;
    if (cameraId == nullptr) return -5;
    if (m_bVideoRunning && std::strcmp(cameraId, m_camera.DeviceID) == 0) return 0;
    // If the old stream cannot be stopped the open ends here, and m_camera still describes the old
    // camera that CloseVideo needs.
    if (const int closed = CloseVideo(); closed != 0) return closed;
    // From here on m_camera holds the new camera, even when the right or the online check refuses
    // it. That is what lets the menu offer to resume it.
    if (m_pBusiness == nullptr || !m_pBusiness->GetCamera(cameraId, m_camera)) return -1;
    // Posted, not called, so the bars are made only after this open has returned to the message
    // loop. Until then their windows may be missing, which is why the Show methods check the
    // window but record their flag regardless.
    PostMessage(WM_PANE_MAKE_BARS, 0, 0);
    if (m_pTitleBar != nullptr) m_pTitleBar->SetTitle(m_camera.Name);

    // Only a granted right plays: a code the rights cache cannot place refuses too.
    const long right = m_pBusiness->JudgePrivilege(cameraId, kRightLiveView);
    if (right != kPrivilegeGranted) {
        const char* name = m_camera.Name.c_str();
        // The text names the reason only for the two known refusals; another code clears the text.
        SetText(right == kPrivilegeNoRecord ? Format("摄像机 %s权限未知!", name)
                : right == kPrivilegeDenied ? Format("摄像机 %s权限不足!", name)
                                            : std::string());
        return right;
    }
    if (m_camera.Status != 1) {
        ShowCommonTip(Format("摄像机 %s不在线！", m_camera.Name.c_str()));
        return -1;
    }

    m_bOpened = true;
    const long handle = m_pBusiness->StartRealPlay(cameraId, GetSafeHwnd(), nullptr, nullptr);
    const std::string logText = Format("点播<%s>摄像机操作", cameraId);
    if (handle < 0) {
        SetText(Format("播放摄像机 %s 失败", m_camera.Name.c_str()));
        m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "点播<%s>摄像机失败:<%ld>", cameraId, handle);
        WriteLog(kLogOpen, logText, false);
        return handle;
    }
    m_lPlayHandle = handle;
    // The title bar appears as soon as play has started if it is fixed or the mouse is over the
    // pane. The tool bar waits for OnVideoArrived, as its buttons need a running picture.
    ShowTitleBar(SettingOn(Setting::kFixedVideoFloatBar) || m_bMouseTracked);
    ShowInfoBar(true);
    if (m_pInfoBar != nullptr) m_pInfoBar->m_lPlayHandle = handle;
    SetTimer(kPlayTimer, kPlayTimerMs);
    // GPS data is subscribed only for cameras with this value, the same test that lets ShowGpsBar
    // show its bar.
    if (m_camera.Extra7 == 1) m_pBusiness->SubscribeGPSInfo(cameraId, 1);
    ShowGpsBar(true);
    if (m_pProc != nullptr) m_pProc->OnVideoOpened(cameraId, handle);
    WriteLog(kLogOpen, logText, true);
    return handle;
}

// Stops the stream and resets the pane, returning 0 on success or when nothing was open. If the
// stop fails it returns -1 and keeps the handle and the opened flag, so the close can be tried
// again. m_camera is kept in both cases for a later resume.
int CLiveVideoWnd::CloseVideo() {
    if (!m_bOpened) {
        SetText(std::string());
        return 0;
    }
    // The recording is stopped first because RecordStop needs the play handle, which is cleared
    // further down.
    if (m_bVideoRunning && m_bRecording) StopRecord();
    m_nReconnecting = 0;
    // The stop command goes to the camera in m_camera, so a running movement is ended while that
    // is still the camera being closed.
    EndPtzDrag();
    const std::string cameraId = m_camera.DeviceID;
    const std::string logText = Format("关闭<%s>摄像机操作", cameraId.c_str());
    const long stopped = m_pBusiness != nullptr ? m_pBusiness->StopRealPlay(m_lPlayHandle) : 0;
    if (stopped != 0) {
        m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "关闭<%s>摄像机失败:<%ld>", cameraId.c_str(),
                                   stopped);
        WriteLog(kLogClose, logText, false);
        return -1;
    }
    m_bOpened = m_bVideoRunning = m_bSoundOn = m_bLocked = false;
    m_lPlayHandle = -1;
    // Hidden after the flags are reset, so that the bars and the buttons agree with a pane that
    // has no stream.
    ShowToolBar(false);
    ShowTitleBar(false);
    SyncToolButtons();
    ShowInfoBar(false);
    ShowGpsBar(false);
    if (m_pInfoBar != nullptr) {
        m_pInfoBar->m_lPlayHandle = 0;
        if (m_pInfoBar->GetSafeHwnd() != 0) m_pInfoBar->KillTimer(CDlgLiveVideoFloatInfoBar::kRateTimer);
    }
    KillTimer(kPlayTimer);
    m_nPlaySeconds = 0;
    if (m_pBusiness != nullptr) m_pBusiness->SubscribeGPSInfo(cameraId, 0);
    WriteLog(kLogClose, logText, true);
    // The grid gets -1 as the handle, since the stream's own handle is no longer valid here.
    if (m_pProc != nullptr) m_pProc->OnVideoClosed(cameraId.c_str(), -1);
    SetText(std::string());
    return 0;
}

// ---- stream states ----

void CLiveVideoWnd::OnPlayStatus(int status) {
    if (m_bVideoRunning && !Setting::ReconnectInfoShown(m_pBusiness)) return;
    if (status == 0) {
        if (m_pBusiness != nullptr)
            m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "摄像机 %s 播放成功!", m_camera.Name.c_str());
        return;
    }
    // Remembered for OnVideoArrived, which then opens the sound again on the new stream.
    if (status == 110) m_nReconnecting = 1;
    SetText(lumet::PlayStatusText(status, m_camera.Name));
}

// The first picture, not the successful start, makes the pane running. PTZ, the tool bar and most
// menu entries depend on this flag.
void CLiveVideoWnd::OnVideoArrived() {
    m_bVideoRunning = true;
    ShowToolBar(SettingOn(Setting::kFixedVideoFloatBar));
    // The sound is opened again on the reconnected stream.
    if (m_nReconnecting != 0 && m_bSoundOn) OpenSound();
}

// ---- snapshot and recording ----

bool CLiveVideoWnd::Snapshot() {
    if (m_pProc == nullptr || m_pBusiness == nullptr) return false;
    char folder[kFolderSize + 1] = {};
    if (!m_pProc->GetSnapshotFolder(folder, kFolderSize)) return false;
    const std::string name =
        lumet::FileNamePart(m_camera.Name) + "_" + lumet::SnapshotStamp(lumet::NowLocal());
    std::string path = lumet::FreeFilePath(lumet::TrimFolder(folder), name, ".bmp");
    const std::string logText = Format("<%s>摄像机截图操作", m_camera.DeviceID);
    // The capture gets the path as FreeFilePath returned it; the ".bmp" is added only for the tip.
    if (m_pBusiness->CapturePic(m_lPlayHandle, path.data()) != 0) {
        ShowCommonTip("抓拍失败！");
        WriteLog(0, logText, false);
        return false;
    }
    if (lumet::Seams().showSnapshotTip != nullptr)
        lumet::Seams().showSnapshotTip(m_hSkinModule, this, path + ".bmp");
    WriteLog(0, logText, true);
    return true;
}

// Starts a local recording. m_bRecording is set only after the business object has accepted it, so
// a refused start leaves the buttons as they were.
bool CLiveVideoWnd::StartRecord() {
    if (m_pProc == nullptr || m_pBusiness == nullptr) return false;
    char folder[kFolderSize + 1] = {};
    if (!m_pProc->GetRecordFolder(folder, kFolderSize)) {
        m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "GetRecordFilePath failed :%d", 0);
        return false;
    }
    const std::string name =
        lumet::FileNamePart(m_camera.Name) + "_" + lumet::RecordStamp(lumet::NowLocal());
    m_strRecordPath = lumet::FreeFilePath(lumet::TrimFolder(folder), name, ".mp4");
    const std::string logText = Format("<%s>摄像机本地录像操作", m_camera.DeviceID);
    // The call gets a copy of the path, so m_strRecordPath keeps its value for the tip that
    // StopRecord shows.
    std::string path = m_strRecordPath;
    const long result = m_pBusiness->RecordStart(m_lPlayHandle, path.data());
    if (result != 0) {
        ShowCommonTip("启动录像失败！");
        m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "启动 <%s>的本地录像<%s>失败:%ld", m_camera.DeviceID,
                                   m_strRecordPath.c_str(), result);
        WriteLog(0, logText, false);
        return false;
    }
    m_bRecording = true;
    SyncToolButtons();
    if (m_pProc != nullptr) m_pProc->OnRecordState(m_camera.DeviceID, m_lPlayHandle, true);
    WriteLog(0, logText, true);
    return true;
}

void CLiveVideoWnd::StopRecord() {
    // Makes a second call harmless: no tip, no log entry and no message to the grid.
    if (!m_bRecording || m_pBusiness == nullptr) return;
    const std::string logText = Format("停止<%s>摄像机本地录像操作", m_camera.DeviceID);
    m_pBusiness->RecordStop(m_lPlayHandle);
    m_bRecording = false;
    SyncToolButtons();
    // The tip needs the path, so the path is cleared only after it.
    if (lumet::Seams().showRecordTip != nullptr)
        lumet::Seams().showRecordTip(m_hSkinModule, this, m_strRecordPath + ".mp4");
    m_strRecordPath.clear();
    if (m_pProc != nullptr) m_pProc->OnRecordState(m_camera.DeviceID, m_lPlayHandle, false);
    WriteLog(0, logText, true);
}

// ---- sound, talkback, lock ----

int CLiveVideoWnd::OpenSound() {
    if (m_pBusiness == nullptr) return -1;
    const std::string logText = Format("打开<%s>摄像机声音操作", m_camera.DeviceID);
    const long result = m_pBusiness->AudioStart(m_lPlayHandle);
    if (result == 0) {
        m_bSoundOn = true;
        SyncToolButtons();
        if (m_pProc != nullptr) m_pProc->OnSoundState(m_camera.DeviceID, m_lPlayHandle, true);
        WriteLog(0, logText, true);
        return 0;
    }
    m_bSoundOn = false;
    m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "打开<%s>摄像机声音失败:<%ld>", m_camera.DeviceID,
                               result);
    WriteLog(0, logText, false);
    ShowCommonTip("音频打开失败.");
    return -1;
}

void CLiveVideoWnd::CloseSound() {
    if (!m_bSoundOn) return;
    if (m_pBusiness != nullptr) {
        const std::string logText = Format("关闭<%s>摄像机声音操作", m_camera.DeviceID);
        m_pBusiness->AudioStop(m_lPlayHandle);
        m_bSoundOn = false;
        SyncToolButtons();
        WriteLog(0, logText, true);
    }
    if (m_pProc != nullptr) m_pProc->OnSoundState(m_camera.DeviceID, m_lPlayHandle, false);
}

// Starts talkback with this camera after checking the right. Only one talkback runs at a time, so
// the user is asked before another one is ended; refusing leaves that one untouched.
void CLiveVideoWnd::StartTalk() {
    if (m_pProc == nullptr || m_pBusiness == nullptr) return;
    // Only a granted right talks: an answer the rights cache cannot place refuses too.
    const long right = m_pBusiness->JudgePrivilege(m_camera.DeviceID, kRightTalkback);
    if (right != kPrivilegeGranted) {
        ShowOperateTip(right == kPrivilegeNoRecord ? "权限未知,无法进行语音对讲"
                                                   : "权限不足,无法进行语音对讲");
        return;
    }
    // The buffer has the size of a device id, because the call writes the id of the camera being
    // talked to into it.
    char talking[sizeof KvDOMAIN::Camera::DeviceID] = {};
    if (m_pBusiness->IsStartTalkBack(talking, sizeof talking)) {
        KvDOMAIN::Camera other;
        m_pBusiness->GetCamera(talking, other);
        CDlgMessage ask(m_hSkinModule, this);
        ask.SetTitle("提示");
        ask.SetMessageType(CDlgMessage::kQuestion);
        const std::string question =
            Format("程序将先关闭\"%s\"的语音通话,是否继续？", other.Name.c_str());
        ask.SetMessageText(question.c_str());
        if (ask.DoModal() != IDOK) return;
        // Goes through the grid because the talkback may belong to another pane.
        m_pProc->StopTalkback();
    }
    const long result = m_pBusiness->StartTalkBack(m_camera.DeviceID);
    // Here any result from 0 upwards is a success, unlike sound and recording, where only 0 is.
    if (result >= 0) {
        m_bTalking = true;
        SyncToolButtons();
        m_pProc->OnTalkState(m_camera.DeviceID, true);
        return;
    }
    // Ends whatever the failed start may have left open before the user is told.
    m_pBusiness->StopTalkBack();
    ShowCommonTip(result == -1353 ? "扬声器或麦克风工作异常!" : "启动语音对讲失败!");
}

// Ends the talkback without checking that this pane started it, so callers test m_bTalking first.
void CLiveVideoWnd::StopTalk() {
    if (m_pBusiness != nullptr) m_pBusiness->StopTalkBack();
    m_bTalking = false;
    SyncToolButtons();
    if (m_pProc != nullptr) m_pProc->OnTalkState(m_camera.DeviceID, false);
}

// Asks the platform to lock the channel and changes the flag only when it answers 0. The raw
// result is returned, and the error text goes into the tip.
long CLiveVideoWnd::LockVideo() {
    if (m_pBusiness == nullptr) return -1;
    std::string error;
    const long result = m_pBusiness->LockVideoChannel(m_lPlayHandle, true, error);
    const char* name = m_camera.Name.c_str();
    if (Answered(result)) {
        m_bLocked = true;
        RefreshToolBar();
        ShowCommonTip(Format("锁定当前摄像机成功，摄像机：%s", name));
    } else {
        ShowCommonTip(Format("锁定摄像机 %s 失败,错误描述:%s", name, error.c_str()));
    }
    return result;
}

long CLiveVideoWnd::UnlockVideo() {
    if (m_pBusiness == nullptr) return -1;
    std::string error;
    const long result = m_pBusiness->LockVideoChannel(m_lPlayHandle, false, error);
    const char* name = m_camera.Name.c_str();
    if (Answered(result)) {
        m_bLocked = false;
        RefreshToolBar();
        ShowCommonTip(Format("解锁当前摄像机成功，摄像机：%s", name));
    } else {
        ShowCommonTip(Format("解锁当前摄像机失败,摄像机：%s,错误描述:%s", name, error.c_str()));
    }
    return result;
}

// Drops the lock flag without asking the platform, for a lock that is already gone.
void CLiveVideoWnd::LoseLock() {
    m_bLocked = false;
    RefreshToolBar();
}

// Asks again who is talking before updating the buttons, since another pane may have ended or
// taken over the talkback. SyncToolButtons alone only shows the flags as they stand.
void CLiveVideoWnd::RefreshToolBar() {
    if (m_pBusiness != nullptr) {
        char talking[sizeof KvDOMAIN::Camera::DeviceID] = {};
        // The test for an empty id keeps a pane without a camera from matching an empty answer.
        m_bTalking = m_pBusiness->IsStartTalkBack(talking, sizeof talking) &&
                     std::strcmp(talking, m_camera.DeviceID) == 0 && m_camera.DeviceID[0] != '\0';
    }
    SyncToolButtons();
}

void CLiveVideoWnd::SyncToolButtons() {
    if (m_pToolBar != nullptr && m_pToolBar->GetSafeHwnd() != 0)
        m_pToolBar->SetButtonStates(m_bRecording, m_bSoundOn, m_bTalking, m_bLocked);
}

void CLiveVideoWnd::OpenPtzPanel() {
    if (m_pProc != nullptr) m_pProc->ShowPtzPanel(m_nNumber);
}

// ---- bars ----

void CLiveVideoWnd::UpdateBarLayout() {
    CRect client;
    GetClientRect(&client);
    // The tool and title bars are pop-ups over the pane: screen coordinates.
    CRect window;
    GetWindowRect(&window);
    // The last argument is the lower edge, not the height. For a pane from 100 to 400 it is 400;
    // in the second call the origin is 0, so height and lower edge are the same number.
    const lumet::PaneBarRects onScreen = lumet::BarRects(
        static_cast<int>(window.left), static_cast<int>(window.top), window.Width(),
        static_cast<int>(window.bottom));
    if (m_pToolBar != nullptr && m_pToolBar->GetSafeHwnd() != 0)
        m_pToolBar->MoveWindow(&onScreen.toolBar);
    if (m_pTitleBar != nullptr && m_pTitleBar->GetSafeHwnd() != 0)
        m_pTitleBar->MoveWindow(&onScreen.titleBar);
    // A layout also brings the two pop-ups back to the fixed rule: bars that showed only because
    // of the mouse are hidden until it moves again.
    if (lumet::IsViewShown()) ApplyFixedBarRule();
    // The bars are children: their rectangles are in the pane's own coordinates.
    const lumet::PaneBarRects r = lumet::BarRects(0, 0, client.Width(), client.Height());
    if (m_pInfoBar != nullptr && m_pInfoBar->GetSafeHwnd() != 0) {
        m_pInfoBar->MoveWindow(&r.infoBar);
        m_pInfoBar->Invalidate(FALSE);
    }
    if (m_pGpsBar != nullptr && m_pGpsBar->GetSafeHwnd() != 0) {
        m_pGpsBar->MoveWindow(&r.gpsBar);
        m_pGpsBar->Invalidate(FALSE);
    }
    FitGpsText();
}

void CLiveVideoWnd::FitGpsText() {
    if (m_pGpsBar == nullptr || m_pGpsBar->GetSafeHwnd() == 0) return;
    constexpr int kGapToRateText = 6;
    CRect client;
    GetClientRect(&client);
    // The GPS text must end before the info text. If that starts at 200 the limit is 194; with the
    // info bar hidden, -1 is passed instead.
    m_pGpsBar->SetTextRight(m_bInfoBarShown ? lumet::InfoTextLeft(client.Width()) - kGapToRateText
                                            : -1);
}

// Follows the whole view being shown or hidden. The info and GPS flags are left alone so those
// bars can return, while the tool and title bars are worked out again from the settings.
void CLiveVideoWnd::ApplyBarsShown(bool viewShown) {
    if (!viewShown) EndPtzDrag();
    // The rule is applied again: what was wanted stays wanted for the next show.
    if (m_pInfoBar != nullptr && m_pInfoBar->GetSafeHwnd() != 0)
        m_pInfoBar->ShowBar(viewShown && m_bInfoBarShown);
    if (m_pGpsBar != nullptr && m_pGpsBar->GetSafeHwnd() != 0)
        m_pGpsBar->ShowWindow(viewShown && m_bGpsBarShown ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (viewShown) {
        ApplyFixedBarRule();
    } else {
        ShowToolBar(false);
        ShowTitleBar(false);
    }
}

// Shows the tool bar only if it is wanted, the view is shown and the setting allows it. The flag
// stores the outcome, not the wish, so after a refusal the next call with true checks the
// conditions again.
void CLiveVideoWnd::ShowToolBar(bool wanted) {
    if (wanted == m_bToolBarShown) return;
    const bool show = wanted && lumet::IsViewShown() && SettingOn(Setting::kIsShowToolBar);
    if (m_pToolBar != nullptr && m_pToolBar->GetSafeHwnd() != 0) m_pToolBar->SetVisible(show ? 1 : 0);
    m_bToolBarShown = show;
}

void CLiveVideoWnd::ShowTitleBar(bool wanted) {
    if (wanted == m_bTitleBarShown) return;
    const bool show = wanted && lumet::IsViewShown() && SettingOn(Setting::kIsShowToolBar);
    if (m_pTitleBar != nullptr && m_pTitleBar->GetSafeHwnd() != 0)
        m_pTitleBar->SetVisible(show ? 1 : 0);
    m_bTitleBarShown = show;
}

// Fixed bars stay without the mouse. The title bar needs only an opened video, the tool bar a
// running one.
void CLiveVideoWnd::ApplyFixedBarRule() {
    const bool fixed = SettingOn(Setting::kFixedVideoFloatBar);
    ShowToolBar(fixed && m_bVideoRunning);
    ShowTitleBar(fixed && m_bOpened);
}

void CLiveVideoWnd::HideFloatingBars() {
    if (m_bToolBarShown) {
        if (m_pToolBar != nullptr && m_pToolBar->GetSafeHwnd() != 0) m_pToolBar->SetVisible(0);
        m_bToolBarShown = false;
    }
    ShowTitleBar(false);
}

// Compares addresses only, so the window passed in is never used.
bool CLiveVideoWnd::OwnsBar(const CWnd* wnd) const {
    return wnd != nullptr && (wnd == m_pToolBar.get() || wnd == m_pTitleBar.get());
}

// Takes a screen point, because the bars are separate windows. Hidden bars do not count, though
// their rectangles still exist.
bool CLiveVideoWnd::CursorOverBars(POINT screen) const {
    for (CWnd* bar : {static_cast<CWnd*>(m_pToolBar.get()), static_cast<CWnd*>(m_pTitleBar.get())}) {
        if (bar == nullptr || bar->GetSafeHwnd() == 0 || !bar->IsWindowVisible()) continue;
        CRect r;
        bar->GetWindowRect(&r);
        if (r.PtInRect(screen)) return true;
    }
    return false;
}

void CLiveVideoWnd::ShowInfoBar(bool wanted) {
    if (wanted == m_bInfoBarShown) return;
    const bool show = wanted && lumet::IsViewShown() && SettingOn(Setting::kFixedVideoMediaInfo);
    if (m_pInfoBar != nullptr && m_pInfoBar->GetSafeHwnd() != 0) m_pInfoBar->ShowBar(show);
    m_bInfoBarShown = show;
    // The room for the GPS text depends on whether the info bar is shown.
    FitGpsText();
}

void CLiveVideoWnd::ShowGpsBar(bool wanted) {
    if (wanted == m_bGpsBarShown) return;
    const bool show = wanted && lumet::IsViewShown() && SettingOn(Setting::kIsShowGPSInfo) &&
                      m_camera.Extra7 == 1;
    if (m_pGpsBar != nullptr && m_pGpsBar->GetSafeHwnd() != 0)
        m_pGpsBar->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    m_bGpsBarShown = show;
}

void CLiveVideoWnd::SetGpsText(const std::string& text) {
    if (m_pGpsBar != nullptr && m_pGpsBar->GetSafeHwnd() != 0) m_pGpsBar->SetGpsText(text);
}

// ---- timer: the play-time limit ----

void CLiveVideoWnd::OnTimer(UINT_PTR id) {
    if (id != kPlayTimer) return;
    if (!SettingOn(Setting::kIsVideoPlayTime) || m_bCycling) {
        m_nPlaySeconds = 0;
        return;
    }
    ++m_nPlaySeconds;
    // The setting is in minutes: a value of 5 closes the video at the 300th tick.
    if (m_nPlaySeconds >= SettingNumber(Setting::kVideoPlayTimeInterval) * 60) {
        CloseVideo();
        // CloseVideo clears the pane's text, so the notice has to be set after it.
        SetText("达到视频播放时长限制,已停止播放");
    }
}

// ---- window ----

void CLiveVideoWnd::OnSize(UINT type, int cx, int cy) {
    CVideoWnd::OnSize(type, cx, cy);
    UpdateBarLayout();
}

// Takes the pane down in order: the movement and the stream end while the camera data and the bars
// still exist, then the bar windows are destroyed, and only then are their objects freed.
void CLiveVideoWnd::OnDestroy() {
    EndPtzDrag();
    if (m_bVideoRunning) CloseVideo();
    if (m_pInfoBar != nullptr) m_pInfoBar->DestroyWindow();
    if (m_pGpsBar != nullptr) m_pGpsBar->DestroyWindow();
    if (m_pToolBar != nullptr) m_pToolBar->DestroyWindow();
    if (m_pTitleBar != nullptr) m_pTitleBar->DestroyWindow();
    m_pToolBar.reset();
    m_pTitleBar.reset();
    m_pInfoBar.reset();
    m_pGpsBar.reset();
    CVideoWnd::OnDestroy();
}

LRESULT CLiveVideoWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PANE_MAKE_BARS:
            MakeBars();
            return 0;
        case WM_BAR_LBUTTONDOWN:
        case WM_BAR_DBLCLK:
        case WM_BAR_LBUTTONUP:
        case WM_BAR_RBUTTONDOWN: {
            const POINT* at = reinterpret_cast<const POINT*>(lParam);
            if (at == nullptr) return 0;
            const CPoint screen(at->x, at->y);
            // The table is indexed by the distance from WM_BAR_LBUTTONDOWN. The four bar messages
            // must therefore have consecutive values in exactly this order.
            static constexpr UINT kForward[] = {WM_PANE_LBUTTONDOWN, WM_PANE_DBLCLK,
                                                WM_PANE_LBUTTONUP, WM_PANE_RBUTTONDOWN};
            // A drag that began on the pane may be released over a bar, and the camera must stop
            // then too.
            if (message == WM_BAR_LBUTTONUP) EndPtzDrag();
            TellGrid(kForward[message - WM_BAR_LBUTTONDOWN], screen);
            if (message == WM_BAR_RBUTTONDOWN) ShowContextMenu(screen);
            return 0;
        }
        case WM_BAR_MOUSEMOVE: {
            const POINT* at = reinterpret_cast<const POINT*>(lParam);
            if (at == nullptr) return 0;
            CRect client;
            GetClientRect(&client);
            // The point counts from the top of the bar at the pane's lower edge. In a pane 300
            // high, y = 10 on the bar becomes 10 + 300 - 30 = 280 in the pane.
            TellGridFromClient(WM_PANE_MOUSEMOVE, CPoint(at->x, at->y + client.Height() - 30));
            return 0;
        }
        case WM_USER + 2520:
            return 0;
        default:
            return CVideoWnd::WindowProc(message, wParam, lParam);
    }
}

// Sends the grid the pane's number and a screen point. It must be sent, not posted, because lParam
// points to a local variable that is gone after the return.
void CLiveVideoWnd::TellGrid(UINT message, CPoint screen) {
    CWnd* grid = GetParent();
    if (grid == nullptr) return;
    POINT at{screen.x, screen.y};
    grid->SendMessage(message, static_cast<WPARAM>(m_nNumber), reinterpret_cast<LPARAM>(&at));
}

void CLiveVideoWnd::TellGridFromClient(UINT message, CPoint client) {
    POINT screen{client.x, client.y};
    ClientToScreen(&screen);
    TellGrid(message, CPoint(screen.x, screen.y));
}

// ---- mouse and PTZ ----

void CLiveVideoWnd::OnLButtonDblClk(UINT /*flags*/, CPoint point) {
    TellGridFromClient(WM_PANE_DBLCLK, point);
}

void CLiveVideoWnd::OnRButtonDown(UINT /*flags*/, CPoint point) {
    TellGridFromClient(WM_PANE_RBUTTONDOWN, point);
    // TellGridFromClient converts its own copy, so the point is converted again for the menu.
    POINT screen{point.x, point.y};
    ClientToScreen(&screen);
    ShowContextMenu(CPoint(screen.x, screen.y));
}

void CLiveVideoWnd::OnMouseMove(UINT /*flags*/, CPoint point) {
    // Windows reports one leave per request, so tracking is requested again only after
    // OnMouseLeave has cleared the flag.
    if (!m_bMouseTracked) {
        TRACKMOUSEEVENT track{};
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = GetSafeHwnd();
        m_bMouseTracked = TrackMouseEvent(&track) != FALSE;
    }
    m_lastMove = point;
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) {
        // A move over the pane shows the bars even when they are not fixed; OnMouseLeave takes
        // them back.
        ShowToolBar(m_bVideoRunning);
        ShowTitleBar(m_bOpened);
    }
    // During a PTZ drag the cursor shape stays as it was at the press, and the grid hears no moves
    // that it could take for a drag of its own.
    if (!m_bPtzDragging) {
        if (m_pToolBar != nullptr) m_pToolBar->HideExpand();
        UpdatePtzCursor(point);
        TellGridFromClient(WM_PANE_MOUSEMOVE, point);
    }
}

void CLiveVideoWnd::OnMouseLeave() {
    POINT at{m_lastMove.x, m_lastMove.y};
    if (CWnd* grid = GetParent())
        grid->SendMessage(WM_PANE_MOUSELEAVE, static_cast<WPARAM>(m_nNumber),
                          reinterpret_cast<LPARAM>(&at));
    POINT cursor{};
    if (m_bOpened && GetCursorPos(&cursor)) {
        POINT local = cursor;
        ScreenToClient(&local);
        CRect client;
        GetClientRect(&client);
        const bool inside = client.PtInRect(local);
        // The bars are windows of their own, so moving onto one counts as leaving the pane. Hiding
        // them then would pull the bar away from under the cursor.
        if (!(inside && CursorOverBars(cursor))) {
            const bool fixed = SettingOn(Setting::kFixedVideoFloatBar);
            ShowToolBar(m_bVideoRunning && fixed);
            ShowTitleBar(m_bOpened && fixed);
            // The expanded bar goes only when the cursor is really outside the pane.
            if (!inside && m_pToolBar != nullptr) m_pToolBar->HideExpand();
        }
    }
    m_bMouseTracked = false;
}

// Sets the cursor for the PTZ zone under the point. m_nPtzCursor is 0 outside the zones, without a
// running video or with the setting off, and OnLButtonDown relies on that to refuse a drag.
void CLiveVideoWnd::UpdatePtzCursor(CPoint point) {
    int cursor = 0;
    if (SettingOnUnlessOff(Setting::kVideoWndFloatPTZ) && m_bVideoRunning) {
        CRect client;
        GetClientRect(&client);
        cursor = lumet::FindPtzZone(point.x, point.y, client.Width(), client.Height()).cursor;
    }
    // The skin's cursor is loaded only when the zone changes, not on each mouse move.
    if (cursor == m_nPtzCursor) return;
    m_nPtzCursor = cursor;
    if (QWidget* widget = GetQWidget()) {
        if (cursor == 0)
            widget->unsetCursor();
        else
            widget->setCursor(SkinCursor(m_hSkinModule, cursor));
    }
}

void CLiveVideoWnd::OnLButtonDown(UINT /*flags*/, CPoint point) {
    TellGridFromClient(WM_PANE_LBUTTONDOWN, point);
    UpdatePtzCursor(point);
    // PtzAllowed comes last because it may show a tip or a question, which a click outside the
    // zones must not cause. It also guarantees a business object for the command below.
    if (m_nPtzCursor == 0 || m_bPtzDragging || !PtzAllowed()) return;
    CRect client;
    GetClientRect(&client);
    const lumet::PtzZone zone =
        lumet::FindPtzZone(point.x, point.y, client.Width(), client.Height());
    if (zone.cursor == 0) return;
    RECT confine = zone.confine;
    // ClipCursor expects screen coordinates, while the zone is in the pane's own. The clip keeps
    // the mouse in the zone whose command is running.
    ClientToScreen(&confine);
    ClipCursor(&confine);
    m_bPtzDragging = true;
    m_nPtzCommand = zone.command;
    m_pBusiness->PTZControl(m_camera.DeviceID, zone.command, lumet::kPtzSpeed);
}

void CLiveVideoWnd::OnLButtonUp(UINT /*flags*/, CPoint point) {
    TellGridFromClient(WM_PANE_LBUTTONUP, point);
    EndPtzDrag();
}

// A movement that was started always hears its stop, however the drag ends.
void CLiveVideoWnd::EndPtzDrag() {
    if (!m_bPtzDragging) return;
    // Cleared first, so that the several ways a drag can end send only one stop.
    m_bPtzDragging = false;
    ClipCursor(nullptr);
    if (m_pBusiness != nullptr) m_pBusiness->PTZControl(m_camera.DeviceID, lumet::kPtzStop, 0);
}

// Tells whether the camera may be moved now. A camera that needs an emergency request leads to a
// question, and the answer here is false even after the user agrees, because sending the request
// does not grant it yet.
bool CLiveVideoWnd::PtzAllowed() {
    if (m_pBusiness == nullptr) return false;
    const long right = m_pBusiness->JudgePrivilege(m_camera.DeviceID, kRightPtz);
    if (right != kPrivilegeGranted) {
        ShowOperateTip(right == kPrivilegeNoRecord ? "权限未知，无法操控云台！"
                                                   : "权限不足，无法操控云台！");
        return false;
    }
    KvDOMAIN::Camera camera;
    // Reads the record again, since the emergency state may have changed after m_camera was filled
    // at the open.
    if (!m_pBusiness->GetCamera(m_camera.DeviceID, camera)) return false;
    if (!camera.NeedEmergency || camera.EmergencyState == 0 || camera.EmergencyState == 4)
        return true;
    // The operator moves the camera again once the platform has granted the request.
    CDlgMessage ask(m_hSkinModule, this);
    ask.SetMessageType(CDlgMessage::kQuestion);
    ask.SetMessageText("本摄像机的操作需要申请,\n请求应急？");
    if (ask.DoModal() == IDOK) {
        const long sent = m_pBusiness->RequestEmergency(m_camera.DeviceID, kEmergencySeconds, true);
        if (sent != 0)
            m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "<%s>摄像机请求应急失败:<%ld>",
                                       camera.Name.c_str(), sent);
    }
    return false;
}

// ---- context menu ----

void CLiveVideoWnd::ShowContextMenu(CPoint screen) {
    const bool running = m_bVideoRunning;
    // The camera stays known after a close, which is what makes resuming and selecting in the tree
    // possible without a video.
    const bool hasCamera = m_camera.DeviceID[0] != '\0';
    const UINT enabled = running ? MF_ENABLED : MF_GRAYED;
    CMenuCH menu;
    menu.CreatePopupMenu();
    menu.SetBitmapModule(m_hSkinModule);
    menu.SetItemWidth(150);
    menu.SetItemHeight(20);
    menu.SetDrawStyle(3);
    menu.AppendMenu(enabled, kCmdSnapshot, "抓拍", 2000);
    if (running && m_bRecording)
        menu.AppendMenu(MF_ENABLED, kCmdRecord, "停止录像", 2002);
    else
        menu.AppendMenu(enabled, kCmdRecord, "启动录像", 2001);
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    menu.AppendMenu(enabled, kCmdPtz, "云台控制", 2003);
    menu.AppendMenu(enabled, kCmdSound, m_bSoundOn ? "关闭声音" : "打开声音",
                    m_bSoundOn ? 2007 : 2006);
    menu.AppendMenu(enabled, kCmdTalk, m_bTalking ? "停止对讲" : "语音对讲",
                    m_bTalking ? 2030 : 2031);
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    menu.AppendMenu(hasCamera ? MF_ENABLED : MF_GRAYED, kCmdSelectInTree, "选中摄像机", 182);
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    // Resume and stop share one place: a known camera without a picture can resume, a running one
    // can stop, and without a camera the stop entry is grey.
    if (hasCamera && !running)
        menu.AppendMenu(MF_ENABLED, kCmdResume, "继续播放", 2011);
    else
        menu.AppendMenu(hasCamera ? enabled : MF_GRAYED, kCmdStop, "停止播放", 2008);
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    menu.AppendMenu(enabled, kCmdMediaInfo, "媒体信息", 304);
    if (m_pProc != nullptr) {
        menu.AppendMenu(MF_SEPARATOR, 0, "");
        const bool full = m_pProc->IsFullScreen();
        menu.AppendMenu(MF_ENABLED, kCmdFullScreen, full ? "退出全屏" : "全屏", full ? 2010 : 2009);
    }
    menu.TrackPopupMenu(0, screen.x, screen.y, this);
}

BOOL CLiveVideoWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only the low word is the command id, so the upper bits are masked off.
    switch (static_cast<UINT>(wParam & 0xFFFF)) {
        case kCmdSnapshot:
            Snapshot();
            return TRUE;
        case kCmdRecord:
            // The toggles look at the flag at the moment of the command, not at the text that the
            // menu showed.
            if (m_bRecording)
                StopRecord();
            else
                StartRecord();
            return TRUE;
        case kCmdPtz:
            OpenPtzPanel();
            return TRUE;
        case kCmdSound:
            if (m_bSoundOn)
                CloseSound();
            else
                OpenSound();
            return TRUE;
        case kCmdStop:
            CloseVideo();
            return TRUE;
        case kCmdFullScreen:
            if (m_pProc != nullptr) m_pProc->SetFullScreen(!m_pProc->IsFullScreen());
            return TRUE;
        case kCmdResume:
            if (m_camera.DeviceID[0] == '\0') return TRUE;
            // A camera already shown in the grid is not opened a second time.
            if (m_pProc != nullptr && m_pProc->IsCameraShown(m_camera.DeviceID)) {
                ShowCommonTip(Format("摄像机 %s已打开！", m_camera.Name.c_str()));
            } else {
                // OpenVideo refills m_camera while it still uses the id, so it gets a copy, not a
                // pointer into m_camera.
                const std::string id = m_camera.DeviceID;
                OpenVideo(id.c_str());
            }
            return TRUE;
        case kCmdTalk:
            if (m_bTalking)
                StopTalk();
            else
                StartTalk();
            return TRUE;
        case kCmdSelectInTree:
            if (m_pProc != nullptr) m_pProc->SelectCameraInTree(m_camera.DeviceID);
            return TRUE;
        case kCmdMediaInfo:
            if (lumet::Seams().openMediaInfo != nullptr)
                lumet::Seams().openMediaInfo(m_hSkinModule, this, m_pBusiness, m_bVideoRunning,
                                             m_lPlayHandle, m_camera.DeviceID);
            return TRUE;
        default:
            return CVideoWnd::OnCommand(wParam, lParam);
    }
}
