#include "Signalling/Codec/AddSpecDecOutTourCmdXML.h"

#include <cstring>
#include <vector>

#include "Signalling/Codec/DecDisStrategyXML.h"
#include "Signalling/Codec/DecDisTourXML.h"
#include "Signalling/Codec/DecOutTourXML.h"
#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/StrategyTree.h"

namespace {

using KvDOMAIN::DecDisStrategy;
using KvDOMAIN::DecDisTour;
using KvDOMAIN::DecOutTour;

// Joins the flat lists into the tour's tree by their identifiers: each display tour goes to
// the first window that it names, each window to the tour when it names the tour. Entries
// that link to nothing are dropped.
void JoinTree(std::vector<DecDisStrategy>& windows, std::vector<DecDisTour>& tours,
              DecOutTour& tour) {
    xmlcodec::AttachToFirstParent(windows, &DecDisStrategy::DecDisStrategyID, tours,
                                  &DecDisTour::DecDisStrategyID, &DecDisStrategy::DecDisTourList);
    for (DecDisStrategy& window : windows) {
        if (std::strcmp(window.DecOutTourId, tour.DecOutTourId) == 0) {
            tour.DecDisStrategyList.push_back(std::move(window));
        }
    }
}

}  // namespace

void AddSpecDecOutTourCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    const KvDOMAIN::SpecDecOutTour& request = cmd_.SpecDecOutTour;
    xmlcodec::AppendChars(root, "DecStrategyID", request.DecStrategyID);
    xmlcodec::AppendChars(root, "DecOutStrategyID", request.DecOutStrategyID);
    TiXmlElement* item = xmlcodec::AppendElement(root, "Item");
    xmlcodec::AppendEntry<DecOutTourXML>(item, "DecOutTour", request.DecOutTour);
    // All windows first, then all their tours, window by window.
    const std::vector<DecDisStrategy>& windows = request.DecOutTour.DecDisStrategyList;
    xmlcodec::AppendEntries<DecDisStrategyXML>(item, "DecDisStrategy", windows);
    for (const DecDisStrategy& window : windows) {
        xmlcodec::AppendEntries<DecDisTourXML>(item, "DecDisTour", window.DecDisTourList);
    }
}

bool AddSpecDecOutTourCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    KvDOMAIN::SpecDecOutTour& request = cmd_.SpecDecOutTour;
    xmlcodec::ReadChars(root, "DecStrategyID", request.DecStrategyID);
    xmlcodec::ReadChars(root, "DecOutStrategyID", request.DecOutStrategyID);
    TiXmlElement* item = xmlcodec::FirstChild(root, "Item");
    if (item == nullptr) return true;

    // Of several tours the last one read counts.
    std::vector<DecOutTour> tours;
    xmlcodec::ReadNamed<DecOutTourXML>(item, "DecOutTour", tours);
    DecOutTour tour = tours.empty() ? DecOutTour() : tours.back();
    std::vector<DecDisStrategy> windows;
    xmlcodec::ReadNamed<DecDisStrategyXML>(item, "DecDisStrategy", windows);
    std::vector<DecDisTour> windowTours;
    xmlcodec::ReadNamed<DecDisTourXML>(item, "DecDisTour", windowTours);
    JoinTree(windows, windowTours, tour);
    request.DecOutTour = std::move(tour);
    return true;
}
