// Tavrin: the operator's client.
#include <QApplication>

#include "Client/App/CorvelLife.h"
#include "Client/App/TavrinApp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The frame ends the loop itself after its exit.
    QApplication::setQuitOnLastWindowClosed(false);
    CorvelLife life;
    CTavrinApp app(life, CTavrinApp::DefaultOptions());
    int code = 0;
    if (app.InitInstance())
        code = QApplication::exec();
    app.ExitInstance();
    return code;
}
