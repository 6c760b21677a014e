#pragma once
// Decoding strategies with their nest (output strategies, output tours, display strategies,
// display tours). Answers raise one strategy event per added or changed strategy; the video
// wall's edits change the nest in place and raise nothing. An edit whose path names a level
// that is not cached changes nothing.
#include <string>

#include "Business/Data/RsrcListCache.h"
#include "Common/Domain/WallRecords.h"

class RemoteDecStrategyRsrcMgr : public RsrcListCache<KvDOMAIN::DecStrategy> {
public:
    RemoteDecStrategyRsrcMgr();

    // Adds the strategy, or overwrites the cached one when it differs.
    bool UploadDecStrategy(const KvDOMAIN::DecStrategy& strategy);
    void AddSpecDecOutTour(const KvDOMAIN::SpecDecOutTour& request);
    // Appends the request's display tours after the window's own.
    void AddSpecDecDisTourList(const KvDOMAIN::SpecDecDisTourList& request);
    // Removes the first strategy of id; false only for a null id.
    bool DeleteDecStrategy(const char* id);
    void DelDecOutTour(const KvDOMAIN::SpecDecOutTourID& request);
    // For each listed id in turn, removes the first display tour of that id.
    void DelDecDisTourList(const KvDOMAIN::SpecDecDisTourIDList& request);
    // Removes all the window's display tours (all) or the first of disTourId, then appends
    // the request's.
    void ReplaceDecDisTourList(const KvDOMAIN::SpecDecDisTourList& request, bool all,
                               const std::string& disTourId);
};
