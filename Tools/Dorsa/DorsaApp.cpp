#include "Tools/Dorsa/DorsaApp.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Platform/Ui/MessageBox.h"
#include "Platform/Win/CodePage.h"
#include "Tools/Dorsa/DorsaJob.h"

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

bool DorsaHasDisplay() {
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM");
}

void RunWithMessageBoxes(const std::string& baseFolder) {
    QCoreApplication* app = QCoreApplication::instance();
    // The worker waits for each answer; the GUI thread waits for nothing but events until the
    // worker's last act, the quit, so neither blocks the other.
    DorsaJob job(baseFolder, [app](const char* text, UINT type) {
        QMetaObject::invokeMethod(
            app, [text, type] { AfxMessageBox(text, type); }, Qt::BlockingQueuedConnection);
    });
    std::thread worker([&job, app] {
        job.Run();
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    QCoreApplication::exec();
    worker.join();
}

void RunWithStandardError(const std::string& baseFolder) {
    DorsaJob job(baseFolder, [](const char* text, UINT) {
        std::fprintf(stderr, "%s\n", kvwin::AnsiToUtf8Lossy(text).c_str());
    });
    std::thread worker([&job] { job.Run(); });
    worker.join();
}
