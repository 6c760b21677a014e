#pragma once
// The folder settings' defaults: an empty or missing snapshot, recording, download or comparer
// folder reads as the user's own default folder, so that no file lands in the file system's root.
#include <string>

#include "Common/Domain/LocalRecords.h"

namespace DBCONFIG {

// A folder setting (CaptureFilePath, VideoFilePath, DownloadFilePath) read with result rc:
// when it is missing or empty and the default folder can be made, the entry holds that folder
// and the result is 0; every other setting and result is left as it is.
int WithFolderDefault(const char* key, int rc, KvDOMAIN::Cavel& entry);

// The comparer's record path read with result rc, by the same rule (the videos folder).
int WithComparerDefault(int rc, std::string& path);

}  // namespace DBCONFIG
