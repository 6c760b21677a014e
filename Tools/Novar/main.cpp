// Novar: checks for a new client version, then starts the client or offers the update.
#include <QApplication>

#include "Tools/Novar/NovarApp.h"
#include "Platform/Ui/ChineseTranslations.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    kvui::InstallChineseTranslations(application);
    CNovarApp app(CNovarApp::DefaultOptions());
    app.InitInstance();
    return app.ExitInstance();
}
