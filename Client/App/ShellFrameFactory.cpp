/*
 * Binds the start-up's frame factory to CMainFrameShell; the caller owns the result.
 */
#include "Client/App/MainFrameShell.h"
#include "Client/App/ShellFrame.h"

std::unique_ptr<IShellFrame> CreateShellFrame(IBusinessLife& life) {
    return std::make_unique<CMainFrameShell>(life);
}
