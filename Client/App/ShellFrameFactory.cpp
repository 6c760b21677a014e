#include "Client/App/MinimalFrame.h"
#include "Client/App/ShellFrame.h"

std::unique_ptr<IShellFrame> CreateShellFrame() { return std::make_unique<CMinimalFrame>(); }
