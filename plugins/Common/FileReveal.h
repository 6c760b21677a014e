#pragma once
// Showing a saved file to the operator in the desktop's file manager, with the file selected.
// The file manager is asked over the session bus (org.freedesktop.FileManager1.ShowItems, the
// file as one URI); where nobody answers, the file's folder is opened instead. Nothing is ever
// run through a command line, so no file name can change what runs. GUI thread only.
#include <functional>
#include <string>

class QDBusConnection;

namespace plugincommon {

// The file's path is GBK, as window code keeps it. Returns at once; the answer of the file
// manager arrives later.
void RevealFile(const std::string& gbkPath);

// For tests: a hook that receives every reveal in place of the desktop; empty restores it.
void SetRevealHook(std::function<void(const std::string& gbkPath)> hook);

// The reveal on a given bus: ShowItems, then openFolder(folder) if the call fails or the bus
// is not connected. The folder is the file's own, as a local UTF-8 path.
void RevealOnBus(const QDBusConnection& bus, const std::string& utf8Path,
                 std::function<void(const std::string& utf8Folder)> openFolder);

}  // namespace plugincommon
