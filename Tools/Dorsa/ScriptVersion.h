#pragma once
// The version an update script carries in its file name.
#include <string>

// The name without its extension, from its first '_' on when it has one; "compatabile" is "0".
// So "update_8.0.11.02.sql" is 8.0.11.02 and "8.0.12.sql" is 8.0.12.
std::string ScriptVersionFromName(const std::string& fileName);
