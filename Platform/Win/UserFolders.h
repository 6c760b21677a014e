#pragma once
// The default folders of the files an operator makes (snapshots, recordings, downloads): a
// "tavrin" folder under the user's XDG pictures, videos or download folder.
#include <string>

namespace kvwin {

enum class UserFileKind { kPictures, kVideos, kDownloads };

// The user's XDG folder of that kind as the file system spells it (UTF-8, no final '/'):
// XDG_<KIND>_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs), else
// ~/Pictures, ~/Videos or ~/Downloads; empty without an absolute $HOME.
std::string GetXdgUserDir(UserFileKind kind);

// The default folder of that kind as a GBK path with a final '/', made when missing (its own
// level with mode 0700); empty when it cannot be named or made, so that nothing falls back to
// the file system's root.
std::string DefaultFileFolder(UserFileKind kind);

// The folder a setting names, or the default of its kind when the setting is empty.
std::string FileFolderOrDefault(const std::string& setting, UserFileKind kind);

}  // namespace kvwin
