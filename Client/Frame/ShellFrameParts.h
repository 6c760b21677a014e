#pragma once
// The parts of the main frame as the client program has them: the navigation bar in the
// caption bar and the client view bar with the home panel, whose welcome names the operator
// and whose application panel opens the OEM web page. The caller adds what only the
// business manager itself offers (the password change, the asset query) and what ends its
// event loop.
#include "Client/Frame/MainFrame.h"

MainFrameParts ShellFrameParts(IBusiness* business, CUIManager* ui);
