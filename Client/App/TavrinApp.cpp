/*
 * Runs the client's life from the single-instance check to the optional restart. InitInstance
 * brings up the signal handling, business layer, databases, skin, login and frame in that order,
 * and returns false at the first step it cannot do without. The login record travels from LogIn to
 * RecordIdentity, with its password cleared in between. Flags and handles set on the way up tell
 * ExitInstance what to take down, and it does so with the plug-ins first and the instance socket
 * last.
 */
#include "Client/App/TavrinApp.h"

#include <ace/Init_ACE.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include "Business/IBusiness.h"
#include "Client/App/RaiseClientWindows.h"
#include "Client/Frame/MainFrame.h"
#include "Client/Host/ShellContext.h"
#include "Client/Host/UIManager.h"
#include "Client/Login/DlgLogin.h"
#include "Client/Login/DlgLoginning.h"
#include "Client/Login/LoginTexts.h"
#include "Platform/Ui/MessageBox.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/WindowHandle.h"
#include "Platform/Ui/Wnd.h"
#include "Platform/Win/CrashGuard.h"
#include "Platform/Win/DebugOutput.h"
#include "Platform/Win/Paths.h"
#include "UiKit/SkinStartup.h"

namespace {

constexpr const char* kTitle = "Halvo-5100";
constexpr const char* kColourDepthText =
    "The current display settings will not allow this application to display itself "
    "properly.\r\nPlease change the display color setting to 'Highest (32 bit)' and run this "
    "application again";

// The dump folder: below the program folder when the program may write there, else below the
// user's state folder.
std::string DumpFolderFor(const std::string& programFolder) {
    // The name is appended directly, so the program folder must end with a separator. An empty
    // result means that no state folder was found either.
    if (access(programFolder.c_str(), W_OK) == 0)
        return programFolder + "Dump";
    const std::string state = kvwin::GetUserStateFolder();
    return state.empty() ? std::string() : state + "/Dump";
}

}  // namespace

CTavrinApp::Options CTavrinApp::DefaultOptions() {
    Options options;
    options.programFolder = ShellProgramFolder();
    options.skinFolder = GetSkinFolder();
    options.dumpFolder = DumpFolderFor(options.programFolder);
    options.instanceSocket = SingleInstance::DefaultSocketPath();
    options.updateIniPath = options.programFolder + "ClientUpdate.ini";
    options.restart = RestartClient;
    return options;
}

// instance_ reads the options_ member, not the moved-from parameter, so options_ has to be
// declared before it.
CTavrinApp::CTavrinApp(IBusinessLife& life, Options options)
    : life_(life), options_(std::move(options)), instance_(options_.instanceSocket) {}

CTavrinApp::~CTavrinApp() = default;

// Needs business_ to be set, because the text goes to the debug log after the user has closed the
// box.
void CTavrinApp::Fail(const char* text) {
    ShowMessageBox(text, "提示", 2);
    business_->WriteDebugLog(KV_LOG_DEBUG, "%s", text);
}

void CTavrinApp::RaiseWindow() {
    // The login dialog or the start-up window while they stand, else the main window.
    CWnd* marked = CWnd::FromHandle(GetInstanceWindow());
    // No window is marked yet early in the start-up; the request is then dropped.
    if (marked == nullptr)
        return;
    RaiseClientWindows(marked->GetQWidget());
}

// Opens the three databases in turn and stops at the first failure, which Fail has already shown
// to the user. The databases opened before it stay open.
bool CTavrinApp::OpenDatabases() {
    const std::string folder = options_.programFolder;
    if (life_.OpenLocalDB((folder + "cms_client.db").c_str()) != 0) {
        Fail("初始化数据库错误!");
        return false;
    }
    if (life_.OpenLocalLogDB((folder + "log.db").c_str()) != 0) {
        Fail("初始化日志数据库错误!");
        return false;
    }
    kvwin::CrashGuard& guard = kvwin::CrashGuard::Instance();
    // A missing crash guard is only logged. The flag makes ExitInstance restore the guard only if
    // it was really installed.
    crashGuardUp_ = guard.Configure(options_.dumpFolder) && guard.Install() == 0;
    if (!crashGuardUp_)
        business_->WriteDebugLog(KV_LOG_DEBUG, "启动Dump异常捕获失败!");
    if (life_.OpenVideoComparerDB((folder + "videocomparer.db").c_str()) != 0) {
        Fail("初始化视频对比数据库错误!");
        return false;
    }
    return true;
}

bool CTavrinApp::InitInstance() {
    switch (instance_.Acquire([this] { RaiseWindow(); })) {
        case SingleInstance::Outcome::kOtherRaised:
            // Tells this outcome apart from a failed start, since InitInstance returns false for
            // both.
            raisedOther_ = true;
            return false;
        case SingleInstance::Outcome::kUnavailable:
            OutputDebugStringA("single-instance socket unavailable; starting unguarded");
            break;
        case SingleInstance::Outcome::kFirst:
            break;
    }
    // A termination request (SIGTERM, SIGINT, SIGHUP) is the frame's exit without a question;
    // one that comes during the login or the start-up waits until the frame stands, so that
    // the client still leaves the platform instead of dying on the signal.
    termination_.Install([this] { OnTerminationRequest(); });
    aceUp_ = ACE::init() != -1;
    // Installed on the application object, the filter sees the events of all its widgets, dialogs
    // included.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->installEventFilter(&escape_);

    business_ = life_.GetInstance();
    if (business_ == nullptr)
        return false;
    // The debug log comes up before the databases, because their failures are written to it.
    life_.InitDebugLog();
    if (!OpenDatabases())
        return false;

    std::string skinPath;
    business_->GetSkinPath(skinPath);
    skinModule_ = StartSkin(skinPath, SkinFailureReport::kMessageBox, options_.skinFolder);
    if (skinModule_ == 0)
        return false;
    // The module is published before the login dialogs and the frame are built. ExitInstance
    // withdraws it again before freeing it.
    SetShellSkinModule(skinModule_);

    if (life_.Init() != 0) {
        life_.UnInit();
        AfxMessageBox("系统初始化失败,请检查安装目录下的文件是否完整!");
        return false;
    }
    KvDOMAIN::LoginInfo record;
    const bool loggedIn = LogIn(record);
    // Only the login itself needs the password.
    std::memset(record.Password, 0, sizeof(record.Password));
    if (!loggedIn)
        return false;

    // The factory may return null; that ends the start just as a failed Create does.
    frame_ = options_.makeFrame(life_);
    if (!frame_ || !frame_->Create(business_))
        return false;
    RecordIdentity(record);

    CWnd* window = frame_->Window();
    window->ShowWindow(SW_SHOW);
    window->UpdateWindow();
    window->SetWindowText(kTitle);
    ApplySettings();
    // This only warns: the client goes on below 16 bits, and a depth of exactly 16 passes without
    // a message.
    if (QGuiApplication::primaryScreen() != nullptr &&
        QGuiApplication::primaryScreen()->depth() < 16)
        AfxMessageBox(kColourDepthText);

    business_->WriteDebugLog(KV_LOG_DEBUG, "客户端登录成功");
    CLocalLogInfo entry;
    entry.nType = 2;
    entry.nLogType = 0;
    entry.szDesc = std::string("用户") + record.UserName + "登录客户端";
    entry.szNote = "成功";
    business_->WriteLocalLog(entry);
    // From here on, a second start's raise request finds the main window through
    // GetInstanceWindow.
    MarkInstanceWindow(window->GetSafeHwnd());
    // Set last, so that a termination request during the login or the frame's creation is kept
    // rather than run on a half-built frame.
    frameStands_ = true;
    if (terminationPending_) {
        IShellFrame* frame = frame_.get();
        // The close is queued rather than called, so that it runs inside the message loop. Ending
        // a Qt loop that has not started yet would have no effect, and the client would stay up.
        QTimer::singleShot(0, [frame] { frame->Close(); });
    }
    return true;
}

void CTavrinApp::OnTerminationRequest() {
    // frame_ is tested as well as the flag, because the flag is not cleared when ExitInstance
    // destroys the frame.
    if (frameStands_ && frame_) {
        frame_->Close();
        return;
    }
    terminationPending_ = true;
}

// Creates the local server and then logs in behind a progress dialog. Whenever it returns false
// the server has been destroyed again, so LogIn can go on to the manual dialog.
bool CTavrinApp::AutoLogIn(const KvDOMAIN::LoginInfo& record) {
    const long created = business_->CreateServer(record.Protocol, record.AVPort, record.LocalIp, 0);
    if (created != 0) {
        ShowMessageBox(CreateServerFailureText(created).c_str(), "提示", 2);
        business_->DestroyServer();
        return false;
    }
    CDlgLoginning progress(business_);
    progress.SetLoginParam(record.ServerIp, record.PortNum, record.UserName, record.Password);
    if (progress.DoModal() == IDOK)
        return true;
    business_->DestroyServer();
    return false;
}

bool CTavrinApp::LogIn(KvDOMAIN::LoginInfo& record) {
    // The stored record must be readable, marked for automatic login and accepted by the platform.
    // If any of these fails, the dialog opens, filled with that record.
    if (business_->GetAutoLoginInfo(record) == 0 && record.IsAutoLogin && AutoLogIn(record))
        return true;
    CDlgLogin login(business_);
    login.SetLoginInfo(record);
    login.SetSkinModule(skinModule_);
    login.HideCloseButton();
    login.SetUpdateIniPath(options_.updateIniPath);
    if (login.DoModal() != IDOK)
        return false;
    // The record takes over what the user entered, so RecordIdentity stores the name really used
    // and not the stored one.
    login.GetLoginInfo(record);
    return true;
}

// Saves who logged in on which platform, then loads the settings with the verify code looked up
// for that pair. InitInstance calls it before ApplySettings, which reads its values through
// GetCavel.
void CTavrinApp::RecordIdentity(const KvDOMAIN::LoginInfo& record) {
    char platformId[21] = {};
    business_->GetPlatformId(platformId, sizeof(platformId));
    char userName[sizeof(record.UserName)];
    std::memcpy(userName, record.UserName, sizeof(userName));
    business_->SaveUserNameAndPlatformId(userName, platformId);
    // The code stays -1 if the query does not set it, and is passed on as such.
    int verifyCode = -1;
    business_->GetUserVerifyCode(userName, platformId, verifyCode);
    business_->SaveLoginUserName(userName);
    business_->LoadAllCavel(verifyCode);
}

void CTavrinApp::ApplySettings() {
    KvDOMAIN::Cavel resolution;
    char resolutionKey[] = "Resolution";
    if (business_->GetCavel(resolutionKey, resolution) == 0)
        frame_->SetResolution(std::atoi(resolution.PrimaryValue));
    KvDOMAIN::Cavel reconnect;
    char reconnectKey[] = "ReconnTimeInterval";
    business_->GetCavel(reconnectKey, reconnect);
    const int seconds = std::atoi(reconnect.PrimaryValue);
    // The setting is in seconds and the call takes milliseconds: "10" becomes 10000. A negative
    // value such as "-1" turns reconnecting off, while 0 keeps it on with no delay.
    if (seconds >= 0)
        business_->SetReconnectInfo(true, static_cast<unsigned int>(seconds) * 1000U);
    else
        business_->SetReconnectInfo(false, 0);
}

int CTavrinApp::ExitInstance() {
    termination_.Restore();
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(&escape_);
    // The plug-ins go before the business layer they call.
    CUIManager* ui = CUIManager::GetInstance();
    // Loading is stopped first, so that no plug-in is added while the windows and then the
    // plug-ins themselves are taken down.
    ui->PlugIns().StopLoading();
    ui->PlugIns().DestroyAllWindows();
    ui->PlugIns().UnInitAll();
    // Read before the frame is destroyed, because the frame holds the answer.
    const bool restart = frame_ && frame_->RestartRequested();
    frame_.reset();
    if (business_ != nullptr) {
        // A database that fails to close is reported, but the teardown goes on.
        if (life_.CloseLocalDB() != 0)
            Fail("关闭本地数据库错误!");
        if (life_.CloseLocalLogDB() != 0) {
            ShowMessageBox("日志数据库错误!", "提示", 2);
            business_->WriteDebugLog(KV_LOG_DEBUG, "关闭日志数据库错误!");
        }
        if (life_.CloseVideoComparerDB() != 0) {
            ShowMessageBox("视频对比数据库错误!", "提示", 2);
            business_->WriteDebugLog(KV_LOG_DEBUG, "关闭视频对比数据库错误!");
        }
        // The result is logged through business_, so the debug log and the singleton must outlast
        // this call.
        const long uninit = life_.UnInit();
        if (uninit != 0)
            business_->WriteDebugLog(KV_LOG_DEBUG, "客户端pobjBusinessManager->UnIni注销失败:%ld",
                                     uninit);
        life_.UnInitDebugLog();
        life_.UnInstance();
        business_ = nullptr;
    }
    // The skin is freed only after the plug-in windows and the frame that may draw with it are
    // gone.
    if (skinModule_ != 0) {
        SetShellSkinModule(0);
        FreeResourceModule(skinModule_);
        skinModule_ = 0;
    }
    if (aceUp_) {
        ACE::fini();
        aceUp_ = false;
    }
    if (crashGuardUp_) {
        kvwin::CrashGuard::Instance().Restore();
        kvwin::CrashGuard::Instance().Release();
        crashGuardUp_ = false;
    }
    // The new client must find the single-instance socket free.
    instance_.Release();
    if (restart && options_.restart)
        options_.restart();
    return 0;
}
