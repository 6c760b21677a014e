// Dorsa: brings the client database beside it up to date with the installed scripts.
#include "Platform/Win/Paths.h"
#include "Tools/Dorsa/DorsaApp.h"

int main(int argc, char** argv) {
    const std::string baseFolder = kvwin::GetProgramFolder();
    if (DorsaHasDisplay() && RunThroughMessageBoxModule(baseFolder, argc, argv)) return 0;
    RunWithStandardError(baseFolder);
    return 0;
}
