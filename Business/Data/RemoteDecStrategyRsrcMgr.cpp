/*
 * Edits decoding strategies in place, deep inside the nested lists of the cached records. A
 * strategy holds output strategies, these hold output tours, these hold display strategies, and
 * these hold display tours; the helpers walk down that path by id and yield null as soon as one
 * step has no match. Each edit holds listLock_ from the search to the change, since the helpers
 * return pointers into the cached vectors. Whole strategies go through the base class's Update
 * instead.
 */
#include "Business/Data/RemoteDecStrategyRsrcMgr.h"

#include <string_view>
#include <vector>

#include "Business/IBusiness.h"
#include "Common/Domain/CopyText.h"

using namespace KvDOMAIN;

namespace {

RecordKey KeyOf(const DecStrategy& s) { return {TextOf(s.DecStrategyID), {}}; }

// The first element whose id (read by idOf) is id, in list order, or end.
template <class T, class IdOf>
typename std::vector<T>::iterator FirstOf(std::vector<T>& list, std::string_view id, IdOf idOf) {
    // A plain scan from the front, so with duplicate ids the earliest element wins. Only the
    // strategies themselves are looked up through the IndexedList.
    auto it = list.begin();
    while (it != list.end() && idOf(*it) != id) ++it;
    return it;
}

template <class T, class IdOf>
T* FindIn(std::vector<T>& list, std::string_view id, IdOf idOf) {
    // The pointer aims into the vector and is good only until that list changes or listLock_ is
    // released.
    auto it = FirstOf(list, id, idOf);
    return it == list.end() ? nullptr : &*it;
}

// These readers let one search serve four record types whose id fields have different names.
auto OutStrategyId = [](const DecOutStrategy& o) { return TextOf(o.DecOutStrategyID); };
auto OutTourId = [](const DecOutTour& t) { return TextOf(t.DecOutTourId); };
auto DisStrategyId = [](const DecDisStrategy& d) { return TextOf(d.DecDisStrategyID); };
auto DisTourId = [](const DecDisTour& t) { return TextOf(t.DecDisTourID); };

DecOutStrategy* FindOutStrategy(IndexedList<DecStrategy>& list, std::string_view strategyId,
                                std::string_view outStrategyId) {
    // The strategy has a single id, so the second half of its key stays empty, as in KeyOf.
    DecStrategy* strategy = list.Find({strategyId, {}});
    if (strategy == nullptr) return nullptr;
    return FindIn(strategy->DecOutStrategyList, outStrategyId, OutStrategyId);
}

DecDisStrategy* FindDisStrategy(IndexedList<DecStrategy>& list, std::string_view strategyId,
                                std::string_view outStrategyId, std::string_view outTourId,
                                std::string_view disStrategyId) {
    // Each level is searched only inside the match above it, so the same tour id under another
    // output is not found by mistake.
    DecOutStrategy* output = FindOutStrategy(list, strategyId, outStrategyId);
    if (output == nullptr) return nullptr;
    DecOutTour* tour = FindIn(output->DecOutTourList, outTourId, OutTourId);
    if (tour == nullptr) return nullptr;
    return FindIn(tour->DecDisStrategyList, disStrategyId, DisStrategyId);
}

DecDisStrategy* FindDisStrategy(IndexedList<DecStrategy>& list, const SpecDecDisTourList& r) {
    return FindDisStrategy(list, TextOf(r.DecStrategyID), TextOf(r.DecOutStrategyID),
                           TextOf(r.DecOutTourId), TextOf(r.DecDisStrategyID));
}

// Removes one element at most: [a, b, a] without a becomes [b, a]. An unknown id changes nothing.
void RemoveFirstDisTour(DecDisStrategy& window, std::string_view id) {
    auto it = FirstOf(window.DecDisTourList, id, DisTourId);
    if (it != window.DecDisTourList.end()) window.DecDisTourList.erase(it);
}

// Ids are not compared, so a tour already present appears twice. The tours must not be the
// window's own list, as insert may not read from the vector it grows.
void AppendDisTours(DecDisStrategy& window, const std::vector<DecDisTour>& tours) {
    window.DecDisTourList.insert(window.DecDisTourList.end(), tours.begin(), tours.end());
}

}  // namespace

RemoteDecStrategyRsrcMgr::RemoteDecStrategyRsrcMgr()
    : RsrcListCache(&KeyOf,
                    {UpdateData::kDecStrategies, UpdateData::kDecStrategyAdded,
                     UpdateData::kDecStrategyChanged},
                    "RemoteDecStrategyRsrcMgr Thread exit!") {}

// listLock_ is not taken here, unlike in the edits below; the work is left to Update, and the
// result is true in every case.
bool RemoteDecStrategyRsrcMgr::UploadDecStrategy(const DecStrategy& strategy) {
    Update(strategy);
    return true;
}

void RemoteDecStrategyRsrcMgr::AddSpecDecOutTour(const SpecDecOutTour& request) {
    std::lock_guard<std::mutex> guard(listLock_);
    DecOutStrategy* output =
        FindOutStrategy(list_, TextOf(request.DecStrategyID), TextOf(request.DecOutStrategyID));
    // The tour goes to the end as a copy, even when one with the same id is there already.
    if (output != nullptr) output->DecOutTourList.push_back(request.DecOutTour);
}

void RemoteDecStrategyRsrcMgr::AddSpecDecDisTourList(const SpecDecDisTourList& request) {
    std::lock_guard<std::mutex> guard(listLock_);
    if (DecDisStrategy* window = FindDisStrategy(list_, request))
        AppendDisTours(*window, request.DecDisTourList);
}

bool RemoteDecStrategyRsrcMgr::DeleteDecStrategy(const char* id) {
    // A key is made from text views, and building one from a null pointer is undefined.
    if (id == nullptr) return false;
    std::lock_guard<std::mutex> guard(listLock_);
    list_.RemoveFirst({id, {}});
    return true;
}

void RemoteDecStrategyRsrcMgr::DelDecOutTour(const SpecDecOutTourID& request) {
    std::lock_guard<std::mutex> guard(listLock_);
    DecOutStrategy* output =
        FindOutStrategy(list_, request.DecStrategyID, request.DecOutStrategyID);
    if (output == nullptr) return;
    // Only the first tour with this id goes, along with the display strategies nested in it.
    auto it = FirstOf(output->DecOutTourList, request.DecOutTourId, OutTourId);
    if (it != output->DecOutTourList.end()) output->DecOutTourList.erase(it);
}

void RemoteDecStrategyRsrcMgr::DelDecDisTourList(const SpecDecDisTourIDList& request) {
    std::lock_guard<std::mutex> guard(listLock_);
    DecDisStrategy* window =
        FindDisStrategy(list_, request.DecStrategyID, request.DecOutStrategyID,
                        request.DecOutTourId, request.DecDisStrategyID);
    if (window == nullptr) return;
    // Each listed id takes out one tour, so a, a applied to [a, b, a] leaves [b].
    for (const std::string& id : request.DecDisTourIDs) RemoveFirstDisTour(*window, id);
}

void RemoteDecStrategyRsrcMgr::ReplaceDecDisTourList(const SpecDecDisTourList& request, bool all,
                                                     const std::string& disTourId) {
    std::lock_guard<std::mutex> guard(listLock_);
    DecDisStrategy* window = FindDisStrategy(list_, request);
    if (window == nullptr) return;
    // With tours [a, b, c] and a request holding x, all gives [x], while disTourId b gives [a, c,
    // x]. Removal has to come first, because clearing after the append would drop the new tours as
    // well.
    if (all)
        window->DecDisTourList.clear();
    else
        RemoveFirstDisTour(*window, disTourId);
    // Runs also when disTourId matched nothing, so the new tours are then simply added. They go to
    // the end and do not take the place of the removed one.
    AppendDisTours(*window, request.DecDisTourList);
}
