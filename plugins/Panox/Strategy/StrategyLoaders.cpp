/*
 * Connects the shared record loader to the business library and the strategy tree, once for each
 * record type. Each loader passes the vector it is given to one business getter, and hands single
 * records to the matching add or change handler of the sink. The handlers' bool results go back to
 * the base class untouched, and nothing is stored or filtered here.
 */
#include "plugins/Panox/Strategy/StrategyLoaders.h"

#include "Business/IBusiness.h"
#include "plugins/Panox/Strategy/IDecStrategyGroup.h"

void AddMonitorWallRsrcToTreeList::ReadAll(std::vector<KvDOMAIN::MonitorWall>& all) {
    business_->GetMonitorWall(all);
}
// Passes on the sink's own answer, so the caller learns from it whether the record was taken.
bool AddMonitorWallRsrcToTreeList::OfferAdded(IDecStrategyGroup& sink,
                                              const KvDOMAIN::MonitorWall& wall) {
    return sink.OnMonitorWallAdded(wall);
}
bool AddMonitorWallRsrcToTreeList::OfferChanged(IDecStrategyGroup& sink,
                                                const KvDOMAIN::MonitorWall& wall) {
    return sink.OnMonitorWallChanged(wall);
}

void AddDecOutChannRsrcToTreeList::ReadAll(std::vector<KvDOMAIN::DecOutChann>& all) {
    business_->GetDecOutChann(all);
}
bool AddDecOutChannRsrcToTreeList::OfferAdded(IDecStrategyGroup& sink,
                                              const KvDOMAIN::DecOutChann& channel) {
    return sink.OnDecOutChannAdded(channel);
}
bool AddDecOutChannRsrcToTreeList::OfferChanged(IDecStrategyGroup& sink,
                                                const KvDOMAIN::DecOutChann& channel) {
    return sink.OnDecOutChannChanged(channel);
}

// The list goes through unsorted, so whatever order strategies need relative to their walls has to
// be handled elsewhere.
void AddDecStrategyRsrcToTreeList::ReadAll(std::vector<KvDOMAIN::DecStrategy>& all) {
    business_->GetDecStrategy(all);
}
bool AddDecStrategyRsrcToTreeList::OfferAdded(IDecStrategyGroup& sink,
                                              const KvDOMAIN::DecStrategy& strategy) {
    return sink.OnDecStrategyAdded(strategy);
}
bool AddDecStrategyRsrcToTreeList::OfferChanged(IDecStrategyGroup& sink,
                                                const KvDOMAIN::DecStrategy& strategy) {
    return sink.OnDecStrategyChanged(strategy);
}
