/*
 * Decides whether a downloaded package may be started, and starts it. The extension is looked at
 * first, then the signature. StartPackage passes through the same check before it spawns anything:
 * an archive goes to the desktop's opener, an installer is made executable and run itself.
 */
#include "Client/Update/PackageInstall.h"

#include <strings.h>
#include <sys/stat.h>

#include "Client/Update/PackageSignature.h"

namespace kvupdate {
namespace {

std::string ExtensionOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "/opt/v1.2/setup" has no extension,
    // "/opt/v1.2/setup.exe" has "exe".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return path.substr(dot + 1);
}

bool IsExtension(const std::string& path, const char* extension) {
    // Case is ignored, so "EXE" counts as "exe".
    return strcasecmp(ExtensionOf(path).c_str(), extension) == 0;
}

}  // namespace

InstallStart CheckInstallable(const std::string& packagePath, const std::string& publicKeyPath) {
    if (!IsExtension(packagePath, "rar") && !IsExtension(packagePath, "exe")) {
        return InstallStart::kNothingToRun;
    }
    if (CheckPackageSignature(packagePath, packagePath + kSignatureSuffix, publicKeyPath) !=
        SignatureCheck::kValid) {
        return InstallStart::kNotSigned;
    }
    // Means here only that the package may be started; nothing has been run yet.
    return InstallStart::kStarted;
}

const char* InstallFailureText(const std::string& packagePath) {
    // Every extension other than rar gets the second text.
    return IsExtension(packagePath, "rar") ? "打开安装包失败\n" : "打开安装文件失败\n";
}

InstallStart StartPackage(const std::string& packagePath, const std::string& publicKeyPath,
                          const Spawner& spawn) {
    // Checked here even if the caller has already asked CheckInstallable, so no path to the
    // spawner goes round the signature.
    const InstallStart check = CheckInstallable(packagePath, publicKeyPath);
    if (check != InstallStart::kStarted) return check;
    if (IsExtension(packagePath, "rar")) {
        return spawn({"xdg-open", packagePath}) ? InstallStart::kStarted : InstallStart::kFailed;
    }
    // A downloaded file is not executable until its signature has been checked.
    if (::chmod(packagePath.c_str(), 0700) != 0) return InstallStart::kFailed;
    return spawn({packagePath}) ? InstallStart::kStarted : InstallStart::kFailed;
}

}  // namespace kvupdate
