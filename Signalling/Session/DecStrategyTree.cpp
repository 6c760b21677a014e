#include "Signalling/Session/DecStrategyTree.h"

#include <string_view>
#include <unordered_map>

#include "Common/Domain/CopyText.h"

namespace SOKEL_LIB {
namespace {

using KvDOMAIN::DecDisStrategy;
using KvDOMAIN::DecDisTour;
using KvDOMAIN::DecOutStrategy;
using KvDOMAIN::DecOutTour;
using KvDOMAIN::DecStrategy;

// How many copies beyond one per child a level may hold.
constexpr size_t kMaxSharedCopies = 100000;

// Copies every child into the list of each parent it names, and gives back the parents of
// the next level: the children now in the tree. A catalogue may hold tens of thousands of
// entries, so parents are found through a table.
template <typename Parent, typename Child, size_t ParentWidth, size_t ChildWidth>
std::vector<Child*> Attach(const std::vector<Parent*>& parents,
                           char (Parent::*parentId)[ParentWidth],
                           const std::vector<Child>& children,
                           char (Child::*childParentId)[ChildWidth],
                           std::vector<Child> Parent::*list) {
    std::unordered_map<std::string_view, std::vector<Parent*>> byId;
    for (Parent* parent : parents) {
        // Whatever nest a parent came with gives way to the one the flat lists describe.
        (parent->*list).clear();
        byId[TextOf(parent->*parentId)].push_back(parent);
    }
    // Parents that share an id each take a copy, but a body full of them must not make the
    // copies grow without bound.
    size_t budget = children.size() + kMaxSharedCopies;
    for (const Child& child : children) {
        auto found = byId.find(TextOf(child.*childParentId));
        if (found == byId.end()) continue;
        for (Parent* parent : found->second) {
            if (budget == 0) break;
            --budget;
            (parent->*list).push_back(child);
        }
    }
    // Only now: the lists no longer grow, so pointers into them stay valid.
    std::vector<Child*> attached;
    for (Parent* parent : parents) {
        for (Child& child : parent->*list) attached.push_back(&child);
    }
    return attached;
}

}  // namespace

DecStrategyLists FlattenStrategy(const DecStrategy& strategy) {
    DecStrategyLists flat;
    flat.Strategies.push_back(strategy);
    for (const DecOutStrategy& out : strategy.DecOutStrategyList) {
        flat.OutStrategies.push_back(out);
        for (const DecOutTour& tour : out.DecOutTourList) {
            flat.OutTours.push_back(tour);
            for (const DecDisStrategy& dis : tour.DecDisStrategyList) {
                flat.DisStrategies.push_back(dis);
                for (const DecDisTour& disTour : dis.DecDisTourList) {
                    flat.DisTours.push_back(disTour);
                }
            }
        }
    }
    return flat;
}

std::vector<DecStrategy> RebuildStrategies(const DecStrategyLists& flat) {
    std::vector<DecStrategy> strategies = flat.Strategies;
    std::vector<DecStrategy*> roots;
    for (DecStrategy& strategy : strategies) roots.push_back(&strategy);
    std::vector<DecOutStrategy*> outs =
        Attach(roots, &DecStrategy::DecStrategyID, flat.OutStrategies,
               &DecOutStrategy::DecStrategyID, &DecStrategy::DecOutStrategyList);
    std::vector<DecOutTour*> tours =
        Attach(outs, &DecOutStrategy::DecOutStrategyID, flat.OutTours,
               &DecOutTour::DecOutStrategyID, &DecOutStrategy::DecOutTourList);
    std::vector<DecDisStrategy*> windows =
        Attach(tours, &DecOutTour::DecOutTourId, flat.DisStrategies, &DecDisStrategy::DecOutTourId,
               &DecOutTour::DecDisStrategyList);
    Attach(windows, &DecDisStrategy::DecDisStrategyID, flat.DisTours, &DecDisTour::DecDisStrategyID,
           &DecDisStrategy::DecDisTourList);
    return strategies;
}

}  // namespace SOKEL_LIB
