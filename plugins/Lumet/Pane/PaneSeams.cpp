/*
 * Connects the pane's window hooks to the real dialogs. The constructor points each hook at a
 * file-local function, and Seams returns one process-wide set by reference, so a hook replaced
 * through it stays replaced for later callers. EndPaneTips destroys the tip singletons directly
 * and leaves the hooks as they are.
 */
#include "plugins/Lumet/Pane/PaneSeams.h"

#include "plugins/Common/DlgRecordInfoTip.h"
#include "plugins/Common/DlgSnapShotInfoTip.h"
#include "plugins/Lumet/Media/DlgVideoMediaInfo.h"

namespace lumet {

namespace {

void ShowSnapshotTip(HMODULE skin, CWnd*, const std::string& file) {
    CDlgSnapShotInfoTip::GetInstance(skin)->ShowTip(file, true);
}

void ShowRecordTip(HMODULE skin, CWnd*, const std::string& file) {
    CDlgRecordInfoTip::GetInstance(skin)->ShowTip(file, true);
}

void OpenMediaInfo(HMODULE skin, CWnd* pane, IBusiness* business, bool running, long playHandle,
                   const std::string& cameraId) {
    ShowVideoMediaInfo(pane, skin, business, running, playHandle, cameraId);
}

}  // namespace

PaneSeams::PaneSeams()
    : showSnapshotTip(ShowSnapshotTip), showRecordTip(ShowRecordTip), openMediaInfo(OpenMediaInfo) {}

PaneSeams& Seams() {
    static PaneSeams seams;
    return seams;
}

void EndPaneTips() {
    CDlgSnapShotInfoTip::DestroyInstance();
    CDlgRecordInfoTip::DestroyInstance();
}

}  // namespace lumet
