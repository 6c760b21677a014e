// Spoolet, the local file player: plays recorded ".mp4" and ".avi" files without the client.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "FilePlayer/SpooletApp.h"
#include "Platform/Ui/ChineseTranslations.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kvui::InstallChineseTranslations(app);
    const int result = spoolet::RunSpoolet();
    std::fflush(nullptr);
    // Qt is not taken down: the player library's own threads and GLib's end with the process.
    std::quick_exit(result);
}
