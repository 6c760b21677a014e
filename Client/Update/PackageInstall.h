#pragma once
// Starting a downloaded installation package: an archive ("rar") through the desktop's
// default opener, a program ("exe") as a process of its own, anything else not at all. The
// package is started only when its detached signature checks against the shipped key.
#include <functional>
#include <string>
#include <vector>

#include "Platform/Win/DetachedProcess.h"

namespace kvupdate {

enum class InstallStart {
    kStarted,
    kNotSigned,      // no valid signature: the package stays where it is
    kNothingToRun,   // an extension the client does not start
    kFailed,         // the opener or the program could not be started
};

// Starts a program from an argument vector (never through a shell); true when it runs.
using Spawner = std::function<bool(const std::vector<std::string>& argv)>;
// The default: a program of its own session that nobody waits for.
using kvwin::SpawnDetached;

// Whether a package could be started: its signature checks and its kind is one to start.
InstallStart CheckInstallable(const std::string& packagePath, const std::string& publicKeyPath);
// The standard box's text when a package is not started: "打开安装包失败\n" for an archive,
// "打开安装文件失败\n" for anything else.
const char* InstallFailureText(const std::string& packagePath);
InstallStart StartPackage(const std::string& packagePath, const std::string& publicKeyPath,
                          const Spawner& spawn = SpawnDetached);

}  // namespace kvupdate
