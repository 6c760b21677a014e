#pragma once
// The strategy list's records by id, as the tree's commands look them up: the first match at
// each level, exact and case-sensitive; null when missing.
#include <string>

#include "Common/Domain/WallRecords.h"

namespace panox {

KvDOMAIN::DecOutStrategy* FindOutput(KvDOMAIN::DecStrategy* strategy, const std::string& id);
KvDOMAIN::DecOutTour* FindTour(KvDOMAIN::DecOutStrategy* output, const std::string& id);
KvDOMAIN::DecDisStrategy* FindWindow(KvDOMAIN::DecOutTour* tour, const std::string& id);
KvDOMAIN::DecDisTour* FindDisplayTour(KvDOMAIN::DecDisStrategy* window, const std::string& id);

}  // namespace panox
