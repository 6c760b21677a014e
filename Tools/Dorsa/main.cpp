// Dorsa: brings the client database beside it up to date with the installed scripts.
#include "Platform/Win/Paths.h"
#include "Tools/Dorsa/DorsaApp.h"

int main(int argc, char** argv) {
    const std::string baseFolder = kvwin::GetProgramFolder();
    int status = 0;
    if (DorsaHasDisplay() && RunThroughMessageBoxModule(baseFolder, argc, argv, status))
        return status;
    return RunWithStandardError(baseFolder);
}
