// Tavrin: the operator's client.
#include <sys/stat.h>

#include <QApplication>
#include <cstring>
#include <iostream>

#include "Client/App/AutoLoginStore.h"
#include "Client/App/CorvelLife.h"
#include "Client/App/TavrinApp.h"
#include "Client/Host/ShellContext.h"
#include "Platform/Ui/ChineseTranslations.h"

int main(int argc, char** argv) {
    // Whatever the client makes (databases, logs, traces, settings, key files and their
    // folders) is the operator's alone.
    umask(077);
    if (argc > 1 && std::strcmp(argv[1], kvapp::kStoreAutoLoginOption) == 0) {
        CorvelLife life;
        return kvapp::StoreAutoLogin(life, ShellProgramFolder(),
                                     std::vector<std::string>(argv + 2, argv + argc), std::cin,
                                     std::cerr);
    }
    QApplication application(argc, argv);
    kvui::InstallChineseTranslations(application);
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
