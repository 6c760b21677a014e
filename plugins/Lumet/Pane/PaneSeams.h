#pragma once
// Windows of the pane that other parts of the plug-ins draw: the snapshot and record tips and
// the media information window. The pane calls them through these hooks, which open the real
// windows unless a test sets its own; an unset hook shows nothing.
#include <string>

#include "Platform/Ui/WinDef.h"

class CWnd;
class IBusiness;

namespace lumet {

struct PaneSeams {
    PaneSeams();  // the real windows
    // The file just written, with its extension (GBK).
    void (*showSnapshotTip)(HMODULE skin, CWnd* pane, const std::string& file) = nullptr;
    void (*showRecordTip)(HMODULE skin, CWnd* pane, const std::string& file) = nullptr;
    // Modal.
    void (*openMediaInfo)(HMODULE skin, CWnd* pane, IBusiness* business, bool running,
                          long playHandle, const std::string& cameraId) = nullptr;
};

// GUI thread.
PaneSeams& Seams();

// Ends the process-wide tips the hooks made; a later tip makes them again.
void EndPaneTips();

}  // namespace lumet
