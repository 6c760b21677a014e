// Novar: checks for a new client version, then starts the client or offers the update.
#include <QApplication>

#include "Tools/Novar/NovarApp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    CNovarApp app(CNovarApp::DefaultOptions());
    app.InitInstance();
    return app.ExitInstance();
}
