// Dorsa: brings the client database beside it up to date with the installed scripts.
#include <QApplication>

#include "Platform/Win/Paths.h"
#include "Tools/Dorsa/DorsaApp.h"

int main(int argc, char** argv) {
    const std::string baseFolder = kvwin::GetProgramFolder();
    if (!DorsaHasDisplay()) {
        RunWithStandardError(baseFolder);
        return 0;
    }
    QApplication application(argc, argv);
    RunWithMessageBoxes(baseFolder);
    return 0;
}
