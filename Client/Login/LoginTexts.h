#pragma once
// The texts the client shows when a login step fails (GBK).
#include <string>

// The text for a failed CreateServer (not 0).
std::string CreateServerFailureText(long code);
// The text for a failed Login (below 0).
std::string LoginFailureText(long code);
