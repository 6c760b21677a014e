#pragma once
// The folder the settings give new downloads and the save-as dialog.
#include <string>

class IBusiness;

namespace kelda {

// Empty when the setting is missing or there is no business.
std::string DownloadFolderSetting(IBusiness* business);

}  // namespace kelda
