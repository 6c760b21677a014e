#include "plugins/Kelda/Download/DownloadFolderSetting.h"

#include "Business/IBusiness.h"

namespace kelda {
namespace {

constexpr int kDownloadFolderId = 6;  // DownloadFilePath

}  // namespace

std::string DownloadFolderSetting(IBusiness* business) {
    KvDOMAIN::Cavel setting;
    if (business == nullptr || business->GetCavel(kDownloadFolderId, setting) != 0) return {};
    return setting.PrimaryValue;
}

}  // namespace kelda
