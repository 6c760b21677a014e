/*
 * Walks the strategy list one level at a time: output, tour, window, display tour. Each finder
 * accepts a null parent and returns null, so calls can be nested and checked once at the end. With
 * an unknown tour id, FindWindow gets null and hands it on to FindDisplayTour.
 */
#include "plugins/Panox/Strategy/WallModelLookup.h"

#include <algorithm>

namespace panox {
namespace {

// The result points into the list itself, so writing through it changes the stored record, and it
// must not be kept once that record is removed.
template <typename List, typename Field>
auto* FirstById(List& list, Field field, const std::string& id) {
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const auto& record) { return id == (record.*field); });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

KvDOMAIN::DecOutStrategy* FindOutput(KvDOMAIN::DecStrategy* strategy, const std::string& id) {
    if (strategy == nullptr) return nullptr;
    return FirstById(strategy->DecOutStrategyList, &KvDOMAIN::DecOutStrategy::DecOutStrategyID, id);
}

KvDOMAIN::DecOutTour* FindTour(KvDOMAIN::DecOutStrategy* output, const std::string& id) {
    if (output == nullptr) return nullptr;
    return FirstById(output->DecOutTourList, &KvDOMAIN::DecOutTour::DecOutTourId, id);
}

KvDOMAIN::DecDisStrategy* FindWindow(KvDOMAIN::DecOutTour* tour, const std::string& id) {
    if (tour == nullptr) return nullptr;
    return FirstById(tour->DecDisStrategyList, &KvDOMAIN::DecDisStrategy::DecDisStrategyID, id);
}

KvDOMAIN::DecDisTour* FindDisplayTour(KvDOMAIN::DecDisStrategy* window, const std::string& id) {
    if (window == nullptr) return nullptr;
    return FirstById(window->DecDisTourList, &KvDOMAIN::DecDisTour::DecDisTourID, id);
}

}  // namespace panox
