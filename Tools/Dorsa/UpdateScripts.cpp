#include "Tools/Dorsa/UpdateScripts.h"

#include "Client/Update/VersionCompare.h"
#include "Tools/Dorsa/ScriptFolder.h"
#include "Tools/Dorsa/ScriptVersion.h"

namespace {

bool SameVersion(const std::string& a, const std::string& b) {
    return !kvupdate::IsNewerVersion(a, b) && !kvupdate::IsNewerVersion(b, a);
}

// Insertion keeps the order defined even where the comparison, which reads only the
// components both texts have, is not a strict ordering (8.1 equals both 8.1.1 and 8.1.2).
void InsertInOrder(std::vector<UpdateScript>& scripts, UpdateScript script) {
    for (const UpdateScript& kept : scripts) {
        if (SameVersion(kept.version, script.version)) return;
    }
    auto at = scripts.begin();
    while (at != scripts.end() && !kvupdate::IsNewerVersion(script.version, at->version)) ++at;
    scripts.insert(at, std::move(script));
}

}  // namespace

std::vector<UpdateScript> CollectUpdateScripts(const std::string& folder,
                                               const std::string& dbVersion) {
    std::vector<UpdateScript> scripts;
    for (const std::string& name : ListSqlFiles(folder)) {
        const std::string version = ScriptVersionFromName(name);
        if (!kvupdate::IsNewerVersion(dbVersion, version)) continue;
        InsertInOrder(scripts, UpdateScript{version, folder + "/" + name});
    }
    return scripts;
}
