#pragma once
// One row of the download list: the recording it downloads and where the download stands.
// Rows live on the GUI thread only; other threads name a row by its download handle.
#include <cstdint>
#include <string>

namespace kelda {

// The states a row passes through; 1 to 4 are live (saved with the list, stoppable).
enum DownloadState {
    kNoState = 0,
    kWaiting = 1,
    kDownloading = 2,
    kPaused = 3,
    kResumePending = 4,
    kStopped = 5,
    kFailed = 6,
    kAborted = 7,
    kFinished = 8,
};

inline bool IsLiveState(int state) { return state >= kWaiting && state <= kResumePending; }

}  // namespace kelda

struct DownloadItem {
    char CameraId[21] = {};
    int StartTime = 0;  // UTC seconds
    int EndTime = 0;
    int Target = -1;  // the record's search target, handed back with every request
    int Size = 0;     // kilobytes
    long Handle = -1;
    // GBK. The folder until the row first starts, the file's full name from then on.
    std::string Path;
    int State = kelda::kNoState;
    bool Restored = false;  // rebuilt from the saved list: continues its file
    // The writer of the row's running download (the data callback's user value); 0 for none.
    intptr_t Writer = 0;
};
