#include "Tools/Dorsa/ScriptVersion.h"

std::string ScriptVersionFromName(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    const std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    // Only the first underscore splits: "update_1_2.sql" has the stem "update_1_2" and gives
    // "1_2".
    const size_t underscore = stem.find('_');
    const std::string version =
        underscore == std::string::npos ? stem : stem.substr(underscore + 1);
    return version == "compatabile" ? "0" : version;
}
