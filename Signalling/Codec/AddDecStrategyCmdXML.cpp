/*
 * Sends a whole strategy as flat runs of entries under one Item and rebuilds the nested strategy
 * from such an Item. Writing walks the nested lists once, then appends each level after the level
 * above it. Reading collects each level into its own vector and joins the vectors by the parent
 * identifiers in the entries. The join goes by those identifiers, so an entry's place among its
 * siblings does not decide its parent.
 */
#include "Signalling/Codec/AddDecStrategyCmdXML.h"

#include <cstring>
#include <utility>
#include <vector>

#include "Signalling/Codec/DecDisStrategyXML.h"
#include "Signalling/Codec/DecDisTourXML.h"
#include "Signalling/Codec/DecOutStrategyXML.h"
#include "Signalling/Codec/DecOutTourXML.h"
#include "Signalling/Codec/DecStrategyXML.h"
#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/StrategyTree.h"

namespace {

using KvDOMAIN::DecDisStrategy;
using KvDOMAIN::DecDisTour;
using KvDOMAIN::DecOutStrategy;
using KvDOMAIN::DecOutTour;
using KvDOMAIN::DecStrategy;

// The levels below a strategy, each in depth-first order: a tour of the second output
// strategy follows every tour of the first.
struct FlatLevels {
    // The pointers borrow from the strategy given to Flatten: it must outlive this struct, and its
    // lists must not grow or shrink meanwhile.
    std::vector<const DecOutStrategy*> outputs;
    std::vector<const DecOutTour*> tours;
    std::vector<const DecDisStrategy*> windows;
    std::vector<const DecDisTour*> windowTours;
};

// With outputs A and B, where A has tours A1 and A2 and B has B1, outputs becomes A, B and tours
// becomes A1, A2, B1. An empty list adds nothing to its level or to those below.
FlatLevels Flatten(const DecStrategy& strategy) {
    FlatLevels levels;
    for (const DecOutStrategy& output : strategy.DecOutStrategyList) {
        levels.outputs.push_back(&output);
        for (const DecOutTour& tour : output.DecOutTourList) {
            levels.tours.push_back(&tour);
            for (const DecDisStrategy& window : tour.DecDisStrategyList) {
                levels.windows.push_back(&window);
                for (const DecDisTour& windowTour : window.DecDisTourList) {
                    levels.windowTours.push_back(&windowTour);
                }
            }
        }
    }
    return levels;
}

// Item, the codec, comes first so that a caller names it alone; Entry is deduced from the vector.
template <typename Item, typename Entry>
void AppendLevel(TiXmlElement* item, const char* name, const std::vector<const Entry*>& level) {
    for (const Entry* entry : level) xmlcodec::AppendEntry<Item>(item, name, *entry);
}

}  // namespace

void AddDecStrategyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    TiXmlElement* item = xmlcodec::AppendElement(root, "Item");
    xmlcodec::AppendEntry<DecStrategyXML>(item, "DecStrategy", cmd_.DecStrategy);
    const FlatLevels levels = Flatten(cmd_.DecStrategy);
    AppendLevel<DecOutStrategyXML>(item, "DecOutStrategy", levels.outputs);
    AppendLevel<DecOutTourXML>(item, "DecOutTour", levels.tours);
    AppendLevel<DecDisStrategyXML>(item, "DecDisStrategy", levels.windows);
    AppendLevel<DecDisTourXML>(item, "DecDisTour", levels.windowTours);
}

bool AddDecStrategyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    TiXmlElement* item = xmlcodec::FirstChild(root, "Item");
    // Without an Item the read still succeeds; cmd_ then has its header read but keeps the
    // strategy it held before.
    if (item == nullptr) return true;

    std::vector<DecStrategy> strategies;
    // Only the first DecStrategy element is looked at; later ones are ignored.
    TiXmlElement* first = xmlcodec::FirstChild(item, "DecStrategy");
    if (first != nullptr) xmlcodec::ReadEntry<DecStrategyXML>(first, strategies);
    // A default strategy stands in when no entry was read, so the outputs below are then compared
    // with the default DecStrategyID.
    DecStrategy strategy = strategies.empty() ? DecStrategy() : std::move(strategies.front());
    std::vector<DecOutStrategy> outputs;
    xmlcodec::ReadNamed<DecOutStrategyXML>(item, "DecOutStrategy", outputs);
    std::vector<DecOutTour> tours;
    xmlcodec::ReadNamed<DecOutTourXML>(item, "DecOutTour", tours);
    std::vector<DecDisStrategy> windows;
    xmlcodec::ReadNamed<DecDisStrategyXML>(item, "DecDisStrategy", windows);
    std::vector<DecDisTour> windowTours;
    xmlcodec::ReadNamed<DecDisTourXML>(item, "DecDisTour", windowTours);

    // Bottom up, so that each entry is complete before it moves into its parent.
    xmlcodec::AttachToFirstParent(windows, &DecDisStrategy::DecDisStrategyID, windowTours,
                                  &DecDisTour::DecDisStrategyID, &DecDisStrategy::DecDisTourList);
    xmlcodec::AttachToFirstParent(tours, &DecOutTour::DecOutTourId, windows,
                                  &DecDisStrategy::DecOutTourId, &DecOutTour::DecDisStrategyList);
    xmlcodec::AttachToFirstParent(outputs, &DecOutStrategy::DecOutStrategyID, tours,
                                  &DecOutTour::DecOutStrategyID, &DecOutStrategy::DecOutTourList);
    for (DecOutStrategy& output : outputs) {
        // An output naming another strategy is dropped along with the tours and windows already
        // attached to it. The ones kept stay in document order.
        if (std::strcmp(output.DecStrategyID, strategy.DecStrategyID) == 0) {
            strategy.DecOutStrategyList.push_back(std::move(output));
        }
    }
    cmd_.DecStrategy = std::move(strategy);
    return true;
}
