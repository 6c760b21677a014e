#pragma once
// What the plug-ins' dialogs check in a text the operator typed.
#include <string>

// Nothing but white space, or nothing at all: refused as a name.
inline bool IsBlankText(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}
