/*
 * Turns dialog choices, a folder walk and desktop drops into play-list items, each of which enters
 * the list through AddFile. The walk handles every path in two spellings, one for file system
 * calls and one in GBK for the list. Only the drop path removes duplicates itself; the dialogs and
 * the walk append whatever they get.
 */
#include "FilePlayer/List/OpenFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCursor>
#include <vector>

#include "FilePlayer/Dialogs/DlgNotice.h"
#include "Platform/Ui/DropFiles.h"
#include "Platform/Win/CodePage.h"
#include "Platform/Win/Paths.h"
#include "UiKit/FileChoosers.h"

namespace {

constexpr const char* kFileFilters = "音视频文件(*.mp4 *.avi);;所有文件(*)";

// The wait cursor while a folder is read.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the override cursor a second time, and Qt keeps these cursors as a
    // stack.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Folders that cannot be converted or opened are passed over silently, so one unreadable branch
// does not stop the rest. Each level keeps its directory open while it recurses, so depth costs
// open handles.
void ScanFolder(const std::string& folder, PlayList& list) {
    std::string fsFolder;
    if (!kvwin::AnsiFileSystemPath(folder.c_str(), fsFolder)) return;
    DIR* dir = ::opendir(fsFolder.c_str());
    if (dir == nullptr) return;
    // "/a" becomes "/a/" while "/" stays as it is, so joined paths never get a doubled slash here.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // back() needs a non-empty string, which holds because opendir fails on an empty path.
    const std::string fsPrefix = fsFolder.back() == '/' ? fsFolder : fsFolder + "/";
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Following these two entries would send the recursion round the same folders.
        if (name == "." || name == "..") continue;
        std::string gbkName;
        // A name without a GBK form cannot be named by the player.
        if (!kvwin::Utf8ToAnsi(name, gbkName)) continue;
        struct stat st;
        // lstat describes the link itself, so a link to a folder does not reach the recursive
        // branch.
        if (::lstat((fsPrefix + name).c_str(), &st) != 0) continue;
        // Files only: a pipe, socket or device is no recording, and a pipe would block its open.
        if (S_ISDIR(st.st_mode)) {
            ScanFolder(prefix + gbkName, list);
        } else if (S_ISLNK(st.st_mode)) {
            // stat follows the link: a dangling one fails and one to a folder is not regular, so
            // both are left out.
            struct stat target;
            if (::stat((fsPrefix + name).c_str(), &target) == 0 && S_ISREG(target.st_mode))
                AddFile(list, prefix + gbkName);
        } else if (S_ISREG(st.st_mode)) {
            AddFile(list, prefix + gbkName);
        }
    }
    ::closedir(dir);
}

}  // namespace

bool ChooseFileToOpen(CWnd* owner, PlayList& list, std::string& chosen) {
    std::vector<std::string> paths;
    if (ChooseFiles(owner, "打开", kFileFilters, false, paths) != kChooserChosen) return false;
    // front() relies on kChooserChosen coming with at least one path.
    chosen = paths.front();
    AddFile(list, chosen);
    return true;
}

bool ChooseFilesToAdd(CWnd* owner, PlayList& list) {
    std::vector<std::string> paths;
    if (ChooseFiles(owner, "添加", kFileFilters, true, paths) != kChooserChosen) return false;
    for (const std::string& path : paths) AddFile(list, path);
    return true;
}

bool ChooseFolderToOpen(CWnd* owner, PlayList& list) {
    std::string folder;
    if (ChooseFolder(owner, folder, "打开文件夹") != kChooserChosen) return false;
    // The limit counts bytes: 259 pass, while 260 give false just as a cancelled browser does.
    if (folder.size() > kMaxPlayPath) return false;
    AddFolderFiles(folder, list);
    return true;
}

void AddFolderFiles(const std::string& folder, PlayList& list) {
    WaitCursor wait;
    ScanFolder(folder, list);
}

void TakeDroppedFiles(CWnd* owner, long drop, PlayList& list, bool stopAtUnsupported,
                      const std::function<void(const std::string& path)>& take) {
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFile(drop, i, nullptr, 0);
        // The length leaves out the closing null. For a 10-byte path the next call is told 11, and
        // the null lands on the string's own terminator.
        std::string path(length, '\0');
        DragQueryFile(drop, i, path.data(), length + 1);
        // Only the file name is searched, so the dot in "/a.b/clip" does not count as an
        // extension.
        if (FileNameOf(path).find('.') == std::string::npos) continue;
        if (!IsPlayableExtension(path)) {
            CDlgError error(owner);
            error.SetMessage("该文件格式不支持,无法播放");
            error.DoModal();
            // Leaves the loop, not the function, so DragFinish still runs.
            if (stopAtUnsupported) break;
            continue;
        }
        AddFile(list, path);
        // The first of equal items stays, so a file already listed keeps its old place and the
        // copy just appended goes; take is called either way.
        RemoveDuplicateItems(list);
        take(path);
    }
    DragFinish(drop);
}
