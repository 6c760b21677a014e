#pragma once
// Message bodies on their way to a log: a body may carry a password (a camera's, a user's new
// one), and no password reaches a log.
#include <string>

namespace SOKEL_LIB {

// The body with every "Password" element taken out, tags included. An element that is never
// closed takes the rest of the text with it.
std::string WithoutPasswords(std::string body);

}  // namespace SOKEL_LIB
