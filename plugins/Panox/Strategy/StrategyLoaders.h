/*
 * Binds one loader template to three record types, so that loading logic is written once in the
 * base and only the type-dependent steps differ. Each class overrides the same three hooks: one
 * that reads the whole list, and two that offer a single record as new or changed. The hooks are
 * private because the base class calls them through its virtual functions.
 */
#pragma once
// The strategy tree's three loaders: walls, decoder output channels and strategies, each
// from the business library's whole list and from the records its notices add.
#include "Common/Domain/WallRecords.h"
#include "plugins/Panox/Strategy/TreeRecordLoader.h"

// Adds no fields of its own: the constructors are inherited, and so is the business pointer that
// ReadAll uses.
class AddMonitorWallRsrcToTreeList : public panox::TreeRecordLoader<KvDOMAIN::MonitorWall> {
public:
    using TreeRecordLoader::TreeRecordLoader;

private:
    void ReadAll(std::vector<KvDOMAIN::MonitorWall>& all) override;
    bool OfferAdded(IDecStrategyGroup& sink, const KvDOMAIN::MonitorWall& wall) override;
    bool OfferChanged(IDecStrategyGroup& sink, const KvDOMAIN::MonitorWall& wall) override;
};

class AddDecOutChannRsrcToTreeList : public panox::TreeRecordLoader<KvDOMAIN::DecOutChann> {
public:
    using TreeRecordLoader::TreeRecordLoader;

private:
    void ReadAll(std::vector<KvDOMAIN::DecOutChann>& all) override;
    bool OfferAdded(IDecStrategyGroup& sink, const KvDOMAIN::DecOutChann& channel) override;
    bool OfferChanged(IDecStrategyGroup& sink, const KvDOMAIN::DecOutChann& channel) override;
};

class AddDecStrategyRsrcToTreeList : public panox::TreeRecordLoader<KvDOMAIN::DecStrategy> {
public:
    using TreeRecordLoader::TreeRecordLoader;

private:
    void ReadAll(std::vector<KvDOMAIN::DecStrategy>& all) override;
    bool OfferAdded(IDecStrategyGroup& sink, const KvDOMAIN::DecStrategy& strategy) override;
    bool OfferChanged(IDecStrategyGroup& sink, const KvDOMAIN::DecStrategy& strategy) override;
};
