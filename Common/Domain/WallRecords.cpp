/*
 * Compares wall and decoder records by value and merges arriving records into held ones. Equality
 * turns each record into a tuple; where a tuple holds a nested list, the vector comparison calls
 * the operator== of the element type, so comparing two strategies descends level by level to the
 * display tours. The merge overloads choose which member is the nested list and leave the work to
 * MergeNested, except the one for SpecDecOutTour, which has no list of its own and passes on to
 * the tour inside it.
 */
#include "Common/Domain/WallRecords.h"

#include <functional>
#include <tuple>
#include <utility>

#include "Common/Domain/CopyText.h"

namespace KvDOMAIN {
namespace {

// Each record's fields in declaration order, arrays as their texts.
auto Fields(const MonitorWall& w) {
    return std::make_tuple(TextOf(w.MonitorWallID), std::cref(w.MonitorWallName),
                           w.MonitorWallLength, w.MonitorWallWidth, w.MonitorWallXScreenNum,
                           w.MonitorWallYScreenNum);
}

auto Fields(const DecOutChann& c) {
    return std::make_tuple(TextOf(c.DecOutChannID), std::cref(c.Name), TextOf(c.DecoderID),
                           c.ChannIndex, c.DecOutType, std::cref(c.MonitorWallID), c.WallInnerIndex,
                           std::cref(c.SupportResolutionList));
}

auto Fields(const DecDisTour& t) {
    return std::make_tuple(TextOf(t.DecDisTourID), TextOf(t.CameraId), TextOf(t.DecDisStrategyID),
                           t.GroupIndex, t.IntervalTime, TextOf(t.RemarkName));
}

auto Fields(const DecDisStrategy& s) {
    // Lists are equal only with the same length and order: the same tours in another sequence make
    // the windows differ.
    return std::make_tuple(TextOf(s.DecOutTourId), TextOf(s.DecDisStrategyID), TextOf(s.Name),
                           s.DecDisChannIndex, s.AutoDecEnable, std::cref(s.DecDisTourList));
}

auto Fields(const DecOutTour& t) {
    return std::make_tuple(TextOf(t.DecOutTourId), TextOf(t.DecOutStrategyID), t.OutMode,
                           t.GroupIndex, t.IntervalTime, t.CurResolution, TextOf(t.Name),
                           std::cref(t.DecDisStrategyList));
}

auto Fields(const DecOutStrategy& s) {
    return std::make_tuple(TextOf(s.DecOutChannID), TextOf(s.DecOutStrategyID),
                           TextOf(s.DecStrategyID), TextOf(s.Name), s.MonitorLeft, s.MonitorTop,
                           s.MonitorHight, s.MonitorWidth, std::cref(s.DecOutTourList));
}

auto Fields(const DecStrategy& s) {
    return std::make_tuple(TextOf(s.DecStrategyID), s.IsEnable, TextOf(s.Name),
                           std::cref(s.MonitorWallID), s.MonitorHight, s.MonitorWidth,
                           std::cref(s.DecOutStrategyList));
}

// The member pointer lets one body serve records whose lists differ in name and element type. With
// three tours held, a source with one leaves one, a source with none leaves three, so an empty
// list cannot clear the nest. The rule covers this one level: elements of a non-empty list are
// taken as they come, with their own inner lists, even empty ones.
template <class Record, class List>
void MergeNested(Record& target, const Record& source, List Record::*list) {
    if (&target == &source) return;
    if (!(source.*list).empty()) {
        target = source;
        return;
    }
    // The held list has to be moved out first, since the assignment overwrites it with the empty
    // one; moving spares copying the nest.
    List kept = std::move(target.*list);
    target = source;
    target.*list = std::move(kept);
}

}  // namespace

bool operator==(const MonitorWall& a, const MonitorWall& b) { return Fields(a) == Fields(b); }
bool operator==(const DecOutChann& a, const DecOutChann& b) { return Fields(a) == Fields(b); }
bool operator==(const DecDisTour& a, const DecDisTour& b) { return Fields(a) == Fields(b); }
bool operator==(const DecDisStrategy& a, const DecDisStrategy& b) { return Fields(a) == Fields(b); }
bool operator==(const DecOutTour& a, const DecOutTour& b) { return Fields(a) == Fields(b); }
bool operator==(const DecOutStrategy& a, const DecOutStrategy& b) { return Fields(a) == Fields(b); }
bool operator==(const DecStrategy& a, const DecStrategy& b) { return Fields(a) == Fields(b); }

void MergeKeepingNested(DecStrategy& target, const DecStrategy& source) {
    MergeNested(target, source, &DecStrategy::DecOutStrategyList);
}

void MergeKeepingNested(DecOutStrategy& target, const DecOutStrategy& source) {
    MergeNested(target, source, &DecOutStrategy::DecOutTourList);
}

void MergeKeepingNested(DecOutTour& target, const DecOutTour& source) {
    MergeNested(target, source, &DecOutTour::DecDisStrategyList);
}

void MergeKeepingNested(DecDisStrategy& target, const DecDisStrategy& source) {
    MergeNested(target, source, &DecDisStrategy::DecDisTourList);
}

void MergeKeepingNested(SpecDecDisTourList& target, const SpecDecDisTourList& source) {
    MergeNested(target, source, &SpecDecDisTourList::DecDisTourList);
}

void MergeKeepingNested(SpecDecDisTourIDList& target, const SpecDecDisTourIDList& source) {
    MergeNested(target, source, &SpecDecDisTourIDList::DecDisTourIDs);
}

void MergeKeepingNested(SpecDecOutTour& target, const SpecDecOutTour& source) {
    if (&target == &source) return;
    CopyText(target.DecStrategyID, source.DecStrategyID);
    CopyText(target.DecOutStrategyID, source.DecOutStrategyID);
    // The overload for DecOutTour applies here, so the held DecDisStrategyList survives a source
    // without windows while the tour's other fields are replaced.
    MergeKeepingNested(target.DecOutTour, source.DecOutTour);
}

}  // namespace KvDOMAIN
