/*
 * Supplies the user's own folder when a folder setting or the comparer's record path was read as
 * empty or missing. Both functions take the read's result code with its output, and either pass
 * them on untouched or fill in the default and turn the code into kDbOk. A caller therefore runs
 * them straight after the read, on the same objects.
 */
#include "Business/Database/FolderDefaults.h"

#include <cstring>

#include "Business/Database/DatabaseResult.h"
#include "Common/Domain/CopyText.h"
#include "Platform/Win/UserFolders.h"

namespace DBCONFIG {
namespace {

struct FolderSetting {
    const char* key;
    kvwin::UserFileKind kind;
};

constexpr FolderSetting kFolderSettings[] = {
    {"CaptureFilePath", kvwin::UserFileKind::kPictures},
    {"VideoFilePath", kvwin::UserFileKind::kVideos},
    {"DownloadFilePath", kvwin::UserFileKind::kDownloads},
};

}  // namespace

int WithFolderDefault(const char* key, int rc, KvDOMAIN::Cavel& entry) {
    if (key == nullptr) return rc;
    for (const FolderSetting& setting : kFolderSettings) {
        if (std::strcmp(key, setting.key) != 0) continue;
        // A stored value wins. Past this line the read either failed, with any error code, or gave
        // an empty value.
        if (rc == kDbOk && entry.PrimaryValue[0] != '\0') return rc;
        const std::string folder = kvwin::DefaultFileFolder(setting.kind);
        // A folder as long as the field is refused too, because the terminating zero needs a
        // place.
        if (folder.empty() || folder.size() >= sizeof entry.PrimaryValue) return rc;
        // After a failed read the entry is reset so that no stale fields remain; after a
        // successful one its other fields are kept.
        if (rc != kDbOk) entry = KvDOMAIN::Cavel{};
        CopyText(entry.ConfigKey, key);
        CopyText(entry.PrimaryValue, folder.c_str());
        return kDbOk;
    }
    return rc;
}

int WithComparerDefault(int rc, std::string& path) {
    // Stricter than the rule above: only a missing row or an empty path gets the default, so an
    // error such as kDbErrQuery still reaches the caller.
    if ((rc != kDbOk && rc != kDbErrNoRow) || (rc == kDbOk && !path.empty())) return rc;
    const std::string folder = kvwin::DefaultFileFolder(kvwin::UserFileKind::kVideos);
    if (folder.empty()) return rc;
    path = folder;
    return kDbOk;
}

}  // namespace DBCONFIG
