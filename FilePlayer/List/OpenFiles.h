#pragma once
// How files get into the play list: the open dialogs, the folder browser and the folder scan.
#include <functional>
#include <string>

#include "FilePlayer/List/PlayList.h"

class CWnd;

// Paths longer than this are refused where a file is opened.
constexpr size_t kMaxPlayPath = 259;

// The one-file dialog "打开": true when a file was chosen; it is appended and given back.
bool ChooseFileToOpen(CWnd* owner, PlayList& list, std::string& chosen);
// The several-files dialog "添加": true when files were chosen (all appended in order).
bool ChooseFilesToAdd(CWnd* owner, PlayList& list);
// The folder browser "打开文件夹", then AddFolderFiles: true when a folder was chosen.
bool ChooseFolderToOpen(CWnd* owner, PlayList& list);
// Appends every file below the folder, depth first in the order the folder lists them.
// Links to folders are not followed (a link loop would never end).
void AddFolderFiles(const std::string& folder, PlayList& list);

// The files of a drop from the desktop, in order, each joining the list (once) before take
// hears of it. A name without an extension is passed over; an unsupported one is told to the
// user and ends the drop when stopAtUnsupported, else is passed over. Finishes the drop.
void TakeDroppedFiles(CWnd* owner, long drop, PlayList& list, bool stopAtUnsupported,
                      const std::function<void(const std::string& path)>& take);
