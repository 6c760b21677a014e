/*
 * Decides at start whether the client runs at once or the update window opens. The database is
 * opened first, because the skin path and the auto-update choice come from it; a failure there is
 * shown and the run goes on. The skin is loaded next, and only then is the update server asked.
 * Without an offer the client is started here, otherwise the window decides through the callback
 * it is given.
 */
#include "Tools/Novar/NovarApp.h"

#include "Business/BusinessManager.h"
#include "Business/IBusiness.h"
#include "Client/Host/ShellContext.h"
#include "Client/Update/VersionCompare.h"
#include "Client/Update/VersionStamp.h"
#include "Platform/Ui/MessageBox.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Win/DebugOutput.h"
#include "Platform/Win/Paths.h"
#include "Tools/Novar/NovarDlg.h"

namespace {

constexpr int kAppInformBox = 2;

}  // namespace

CNovarApp::Options CNovarApp::DefaultOptions() {
    Options options;
    options.programFolder = kvwin::GetProgramFolder();
    options.skinFolder = GetSkinFolder();
    return options;
}

CNovarApp::CNovarApp(Options options) : options_(std::move(options)) {}

bool CNovarApp::InitInstance() {
    // An empty folder would turn the paths built from it into paths at the root, such as
    // "/cms_client.db".
    if (options_.programFolder.empty()) return false;
    OpenLocalDatabase();

    std::string skinPath;
    if (business_ != nullptr) business_->GetSkinPath(skinPath);
    // Only the skin's images are used; its style sheet is not read.
    skinModule_ = LoadSkinLibrary(options_.skinFolder, skinPath);
    if (skinModule_ == 0) {
        AfxMessageBox("加载图片资源失败!");
        return false;
    }
    SetShellSkinModule(skinModule_);

    kvupdate::UpdateOffer offer;
    if (!OfferUpdate(offer)) {
        StartClient();
        return false;
    }
    RunUpdateWindow(offer);
    return false;
}

void CNovarApp::RunUpdateWindow(const kvupdate::UpdateOffer& offer) {
    // The window decides what starts; the updater starts nothing after it.
    CNovarDlg dialog(nullptr, options_.programFolder);
    dialog.SetSkinModule(skinModule_);
    dialog.SetDownloadInfo(offer);
    // The callback uses this object, which outlives the dialog: the dialog is a local and DoModal
    // returns before it ends.
    dialog.SetClientStarter([this] { return StartClient(); });
    dialog.SetSpawner(options_.packageSpawn);
    dialog.SetTimeLimits(options_.connectMs, options_.stallMs);
    dialog.DoModal();
}

bool CNovarApp::OfferUpdate(kvupdate::UpdateOffer& offer) {
    kvupdate::UpdateCheck check(options_.programFolder);
    check.SetTimeLimits(options_.connectMs, options_.totalMs);
    // False here leads to the client's start, so an update server that does not answer does not
    // keep the operator from working.
    if (!check.FetchAnswer(offer) || !check.ReadVersions(offer)) return false;
    // An incompatible version is offered whatever the operator chose.
    if (kvupdate::IsIncompatibleVersion(offer.localVersion, offer.newVersion)) {
        // If the package cannot be taken, the offer falls through to the ordinary test for a newer
        // version.
        if (check.TakePackage(offer)) {
            OutputDebugStringA("版本不兼容\n");
            return true;
        }
    }
    if (!kvupdate::IsNewerVersion(offer.localVersion, offer.newVersion)) {
        OutputDebugStringA("版本无更新\n");
        check.DeleteAnswer();
        return false;
    }
    // The package is taken before the operator's choice is read, so this step also runs when
    // updates are switched off.
    if (!check.TakePackage(offer)) return false;
    return IsAutoUpdateOn() != 0;
}

void CNovarApp::OpenLocalDatabase() {
    BusinessManager* manager = BusinessManager::GetInstance();
    if (manager == nullptr) return;
    business_ = manager->GetBusinessHandle();
    std::string path = options_.programFolder + "/cms_client.db";
    if (manager->OpenLocalDB(path.data()) != 0)
        ShowMessageBox("初始化数据库错误!", "提示", kAppInformBox);
}

int CNovarApp::IsAutoUpdateOn() {
    // Unread counts as on: an operator who never chose is offered the update.
    int on = -1;
    if (business_ != nullptr && business_->GetSystemAutoUpdate(on) == 0)
        OutputDebugStringA("读取成功\n");
    // Stays -1 if nothing was read; the caller tests for nonzero, so only a stored 0 declines the
    // update.
    return on;
}

bool CNovarApp::StartClient() {
    const std::string client = options_.programFolder + "/" + kvupdate::kClientProgramName;
    if (options_.spawn({client}, options_.programFolder)) return true;
    AfxMessageBox("客户端启动失败\n");
    return false;
}

int CNovarApp::ExitInstance() {
    if (BusinessManager* manager = BusinessManager::GetInstance()) {
        if (manager->CloseLocalDB() != 0) ShowMessageBox("关闭本地数据库错误!", "提示", kAppInformBox);
    }
    // The pointer came from the manager, so it is dropped before the manager is released.
    business_ = nullptr;
    BusinessManager::UnInstance();
    // Cleared before the module is freed, so the shell is not left with a freed handle.
    SetShellSkinModule(0);
    if (skinModule_ != 0) FreeResourceModule(skinModule_);
    skinModule_ = 0;
    return 0;
}
