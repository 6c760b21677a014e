/*
 * Scans one folder for modules, loads and initialises them in name order and files them by
 * identifier; afterwards it routes the program's calls to the module registered for each
 * identifier. SetInitArguments has to come before the scan, because LoadFolder passes those
 * pointers to each InitPlugIn. Showing or opening a page through this class moves currentId_, and
 * 0 stands for no page. Shutdown walks the same records, and its last step also reaches the
 * modules that were left out of the map.
 */
#include "Client/Host/PlugInManager.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "Client/Alarm/AlarmPopupInfo.h"
#include "Platform/Win/DebugOutput.h"
#include "Platform/Win/Paths.h"

namespace {

// Compares the last four characters without regard to case: in "Video.PLX" the loop reads from
// index 5. A name that is only ".plx" is refused, having nothing before the extension.
bool HasPlugInExtension(const std::string& name) {
    static const char kExtension[] = ".plx";
    const size_t n = sizeof(kExtension) - 1;
    if (name.size() <= n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[name.size() - n + i])));
        if (c != kExtension[i])
            return false;
    }
    return true;
}

// Code is loaded only from what the user or root owns and nobody else may change.
bool OwnedAndNotWorldWritable(const struct stat& st) {
    return (st.st_uid == geteuid() || st.st_uid == 0) && (st.st_mode & S_IWOTH) == 0;
}

}  // namespace

CPlugInManager::CPlugInManager()
    : loader_(*this), folder_(kvwin::GetProgramFolder() + "/plugins") {}

// The scan uses folder_ and fills the containers, so the thread has to end before the members are
// destroyed.
CPlugInManager::~CPlugInManager() { StopLoading(); }

void CPlugInManager::SetInitArguments(IBusiness* business, IUIManager* host) {
    business_ = business;
    host_ = host;
}

bool CPlugInManager::StartLoading() {
    if (loader_.IsRunning())
        return true;
    // Clears the request that an earlier StopLoading left behind, before the thread starts anew.
    loader_.ClearStop();
    const int result = loader_.Start();
    // A thread found already running counts as success, as in the check above.
    return result == 0 || result == MyThread::kErrAlreadyRunning;
}

void CPlugInManager::StopLoading() {
    loader_.RequestStop();
    loader_.Stop();
}

bool CPlugInManager::FolderIsTrusted(const std::string& folder) const {
    struct stat st {};
    // A missing folder is refused without a message; only a failed check of owner or mode is
    // reported.
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (!OwnedAndNotWorldWritable(st)) {
        OutputDebugStringA(("plug-in folder refused, writable by others: " + folder).c_str());
        return false;
    }
    return true;
}

void CPlugInManager::LoadFolder() {
    if (!FolderIsTrusted(folder_))
        return;
    // The names are gathered first and the directory closed before any module code runs; loading
    // straight from readdir would follow the directory's own order.
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder_.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (HasPlugInExtension(entry->d_name))
                names.push_back(entry->d_name);
        }
        closedir(dir);
    }
    // One order on every run, so that "the first module with an identifier" means the same.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = folder_ + "/" + name;
        struct stat st {};
        // stat follows symbolic links, so type, owner and mode are those of the file that a link
        // points to.
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !OwnedAndNotWorldWritable(st))
            continue;
        auto plugIn = std::make_unique<CPlugIn>();
        if (!plugIn->Load(path))
            continue;
        // A module without the identifier export gets 0 and is filed under that key like any
        // other.
        const int id = plugIn->GetPlugInId();
        // A failing InitPlugIn leaves the module registered with handle 0.
        plugIn->InitPlugIn(business_, host_);
        // If A.plx and B.plx both report 1001, A.plx keeps the identifier. B.plx has been
        // initialised too, so it is kept aside for UnInitAll. The check comes before the move
        // because emplace may consume the pointer even when the key is taken.
        if (plugIns_.count(id) == 0)
            plugIns_.emplace(id, std::move(plugIn));
        else
            unregistered_.push_back(std::move(plugIn));
    }
}

CPlugIn* CPlugInManager::Find(int id) const {
    const auto it = plugIns_.find(id);
    return it == plugIns_.end() ? nullptr : it->second.get();
}

// Appends in ascending order and does not clear what the caller's vector already holds.
void CPlugInManager::GetIds(std::vector<int>& ids) const {
    for (const auto& entry : plugIns_)
        ids.push_back(entry.first);
}

int CPlugInManager::CreateWnd(int id, HWND parent, int left, int top, int right, int bottom,
                              bool show) {
    CPlugIn* plugIn = Find(id);
    if (plugIn == nullptr)
        return -1;
    if (show)
        currentId_ = id;
    return plugIn->CreateWnd(parent, left, top, right, bottom, show);
}

bool CPlugInManager::OpenWnd(int id, int mode) {
    CPlugIn* plugIn = Find(id);
    // A missing module and any result other than 0 both give false and leave the current
    // identifier as it was.
    if (plugIn == nullptr || plugIn->OpenWnd(mode) != 0)
        return false;
    currentId_ = id;
    return true;
}

bool CPlugInManager::CloseWnd(int id) {
    CPlugIn* plugIn = Find(id);
    if (plugIn == nullptr || plugIn->CloseWnd() != 0)
        return false;
    currentId_ = 0;
    return true;
}

void CPlugInManager::ShowWnd(int id, bool show) {
    CPlugIn* plugIn = Find(id);
    if (plugIn == nullptr)
        return;
    plugIn->ShowWindow(show);
    currentId_ = show ? id : 0;
}

bool CPlugInManager::IsOpen(int id) const {
    const CPlugIn* plugIn = Find(id);
    return plugIn != nullptr && plugIn->IsOpen();
}

bool CPlugInManager::IsVisible(int id) const {
    const CPlugIn* plugIn = Find(id);
    return plugIn != nullptr && plugIn->IsVisible();
}

// Takes edges, not a size. Identifiers given to SetDetachedIds are passed over, so those windows
// keep their own place.
void CPlugInManager::ResizeAll(int left, int top, int right, int bottom) {
    for (auto& entry : plugIns_) {
        if (std::find(detachedIds_.begin(), detachedIds_.end(), entry.first) == detachedIds_.end())
            entry.second->SetRect(left, top, right, bottom);
    }
}

bool CPlugInManager::PreTranslateMessage(MSG* msg) {
    for (auto& entry : plugIns_)
        entry.second->PreTranslateMessage(msg);
    return true;
}

void CPlugInManager::NotifyCloseAll() {
    for (auto& entry : plugIns_)
        entry.second->NotifyClose();
}

int CPlugInManager::PlayRemoteRecord(const PlayRecordMap& records) {
    CPlugIn* plugIn = Find(PlugInIds::kPlayback);
    // No registered module gives -5; a registered one without the export gives 0.
    return plugIn == nullptr ? kPlugInNoWindow : plugIn->PlayRemoteRecord(records);
}

int CPlugInManager::PlayVideo(const char* cameraId) {
    CPlugIn* plugIn = Find(PlugInIds::kLiveVideo);
    return plugIn == nullptr ? kPlugInNoWindow : plugIn->PlayVideo(cameraId);
}

// Alarm records go to the live-video module, not to the alarm module. When it is absent, the
// record is deleted with the parameter.
int CPlugInManager::NotifyAlarmInfo(std::unique_ptr<AlarmPopupInfo> record) {
    CPlugIn* plugIn = Find(PlugInIds::kLiveVideo);
    return plugIn == nullptr ? kPlugInNoWindow : plugIn->NotiyAlarmInfo(std::move(record));
}

int CPlugInManager::MaximizeAlarm(HWND alarmWindow) {
    CPlugIn* plugIn = Find(PlugInIds::kAlarm);
    return plugIn == nullptr ? 0 : plugIn->MaximizeAlarm(alarmWindow);
}

void CPlugInManager::ResetAlarm() {
    if (CPlugIn* plugIn = Find(PlugInIds::kAlarm))
        plugIn->ResetAlarm();
}

void CPlugInManager::DestroyAllWindows() {
    for (auto& entry : plugIns_) {
        // A module lacking the export never sets the flag, so a repeated run merely looks it up
        // again.
        if (!entry.second->WindowDestroyed())
            entry.second->DestroyWnd();
    }
}

void CPlugInManager::UnInitAll() {
    auto unInit = [](CPlugIn& plugIn) {
        // Only a handle above 0 shows that InitPlugIn succeeded, and the flag keeps a repeated run
        // from calling the module twice.
        if (plugIn.Handle() > 0 && !plugIn.Uninitialised())
            plugIn.UnInitPlugIn();
    };
    for (auto& entry : plugIns_)
        unInit(*entry.second);
    for (auto& plugIn : unregistered_)
        unInit(*plugIn);
}
