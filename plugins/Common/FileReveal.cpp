/*
 * Converts a GBK path to UTF-8 and asks the desktop's file manager, over the session bus, to show
 * that file. RevealFile first looks for a hook, which takes the path unconverted and ends the
 * matter; otherwise it hands the converted path to RevealOnBus. That sends the call without
 * waiting, so the folder fallback runs either at once, on a bus that is not connected, or later
 * from the reply's handler.
 */
#include "plugins/Common/FileReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include "Platform/Win/CodePage.h"
#include "Platform/Win/Paths.h"

namespace plugincommon {
namespace {

constexpr const char* kService = "org.freedesktop.FileManager1";
constexpr const char* kPath = "/org/freedesktop/FileManager1";
constexpr const char* kInterface = "org.freedesktop.FileManager1";

// A function-local static is built on first use, so a hook may be set during another file's static
// initialisation. An empty function means the desktop.
std::function<void(const std::string&)>& Hook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::string FolderOf(const std::string& utf8Path) {
    return QFileInfo(QString::fromStdString(utf8Path)).absolutePath().toStdString();
}

void OpenFolder(const std::string& utf8Folder) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(utf8Folder)));
}

}  // namespace

void SetRevealHook(std::function<void(const std::string&)> hook) { Hook() = std::move(hook); }

void RevealOnBus(const QDBusConnection& bus, const std::string& utf8Path,
                 std::function<void(const std::string&)> openFolder) {
    const std::string folder = FolderOf(utf8Path);
    if (!bus.isConnected()) {
        openFolder(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "ShowItems");
    // toEncoded leaves pure ASCII, with other characters percent-encoded, so the Latin-1 step
    // loses nothing.
    const QString uri =
        QString::fromLatin1(QUrl::fromLocalFile(QString::fromStdString(utf8Path)).toEncoded());
    // ShowItems takes an array of URIs and a startup id; both arguments must be sent, even for one
    // file.
    call << QStringList{uri} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    // The captures are copies because the reply arrives after this function has returned.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [folder, openFolder](QDBusPendingCallWatcher* done) {
                         // No file manager on this desktop: its folder is the next best.
                         if (done->isError()) openFolder(folder);
                         // The watcher has no parent and is still emitting its signal here, so it
                         // is deleted later, from the event loop.
                         done->deleteLater();
                     });
}

void RevealFile(const std::string& gbkPath) {
    if (Hook()) {
        Hook()(gbkPath);
        return;
    }
    std::string utf8;
    // A path that cannot be converted is dropped without a reveal.
    if (!kvwin::AnsiFileSystemPath(gbkPath.c_str(), utf8)) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    RevealOnBus(bus, utf8, OpenFolder);
}

}  // namespace plugincommon
