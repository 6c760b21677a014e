#include "Tools/Dorsa/DorsaBoxes.h"

#include <QApplication>
#include <QMetaObject>
#include <thread>

#include "Platform/Ui/MessageBox.h"
#include "Tools/Dorsa/DorsaJob.h"
#include "Platform/Ui/ChineseTranslations.h"

bool RunWithMessageBoxes(const std::string& baseFolder) {
    QCoreApplication* app = QCoreApplication::instance();
    // The worker waits for each answer; the GUI thread waits for nothing but events until the
    // worker's last act, the quit, so neither blocks the other.
    DorsaJob job(baseFolder, [app](const char* text, UINT type) {
        QMetaObject::invokeMethod(
            app, [text, type] { AfxMessageBox(text, type); }, Qt::BlockingQueuedConnection);
    });
    bool done = false;
    std::thread worker([&job, &done, app] {
        done = job.Run();
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    QCoreApplication::exec();
    worker.join();
    return done;
}

extern "C" bool DorsaRunWithMessageBoxes(const char* baseFolder, int argc, char** argv) {
    QApplication application(argc, argv);
    kvui::InstallChineseTranslations(application);
    return RunWithMessageBoxes(baseFolder);
}
