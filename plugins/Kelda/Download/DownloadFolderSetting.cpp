/*
 * Reads the download folder from the business settings, and callers take an empty text as no
 * folder being set.
 */
#include "plugins/Kelda/Download/DownloadFolderSetting.h"

#include "Business/IBusiness.h"
#include "Business/Settings.h"

namespace kelda {

std::string DownloadFolderSetting(IBusiness* business) {
    KvDOMAIN::Cavel setting;
    if (business == nullptr || business->GetCavel(Setting::kDownloadFilePath, setting) != 0)
        return {};
    return setting.PrimaryValue;
}

}  // namespace kelda
