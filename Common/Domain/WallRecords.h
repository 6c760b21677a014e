#pragma once
// Monitor walls, decoder output channels, the decoding-strategy nest (strategy > output
// strategy > output tour > display strategy > display tour), the requests that change one
// part of a strategy, and the strategy-synchronisation entry.
//
// Copies are full value copies, nested lists included. Caches that want an arriving record
// without nested list to keep the nest they hold call MergeKeepingNested instead.
#include <string>
#include <vector>

namespace KvDOMAIN {

struct MonitorWall {
    char MonitorWallID[21] = {};
    std::string MonitorWallName;
    int MonitorWallLength = 0;
    int MonitorWallWidth = 0;
    int MonitorWallXScreenNum = 0;  // screens across
    int MonitorWallYScreenNum = 0;  // screens down
};

// One output channel of a hardware decoder.
struct DecOutChann {
    char DecOutChannID[21] = {};
    std::string Name;
    char DecoderID[21] = {};
    int ChannIndex = 0;
    int DecOutType = 0;
    std::string MonitorWallID;  // the wall the output feeds
    int WallInnerIndex = 0;     // its position inside the wall
    std::vector<int> SupportResolutionList;
};

// One camera entry of a display window's cycle.
struct DecDisTour {
    char DecDisTourID[37] = {};  // client-made ids have 36 characters
    char CameraId[21] = {};
    char DecDisStrategyID[21] = {};  // its window
    int GroupIndex = 0;
    int IntervalTime = 0;
    char RemarkName[129] = {};
};

// One display window of an output tour.
struct DecDisStrategy {
    char DecOutTourId[21] = {};  // its tour
    char DecDisStrategyID[21] = {};
    char Name[129] = {};
    int DecDisChannIndex = 0;
    bool AutoDecEnable = false;
    std::vector<DecDisTour> DecDisTourList;
};

// One tour of a decoder output.
struct DecOutTour {
    char DecOutTourId[21] = {};
    char DecOutStrategyID[21] = {};  // its output strategy
    int OutMode = 0;
    int GroupIndex = 0;
    int IntervalTime = 0;
    int CurResolution = 0;
    char Name[129] = {};
    std::vector<DecDisStrategy> DecDisStrategyList;
};

// One decoder output used by a strategy, with its area on the wall.
struct DecOutStrategy {
    char DecOutChannID[21] = {};
    char DecOutStrategyID[21] = {};
    char DecStrategyID[21] = {};  // its strategy
    char Name[129] = {};
    int MonitorLeft = 0;
    int MonitorTop = 0;
    int MonitorHight = 0;
    int MonitorWidth = 0;
    std::vector<DecOutTour> DecOutTourList;
};

// One decoding strategy of a wall.
struct DecStrategy {
    char DecStrategyID[21] = {};
    int IsEnable = 0;
    char Name[129] = {};
    std::string MonitorWallID;
    int MonitorHight = 0;
    int MonitorWidth = 0;
    std::vector<DecOutStrategy> DecOutStrategyList;
};

// Adds one output tour to an output strategy.
struct SpecDecOutTour {
    char DecStrategyID[21] = {};
    char DecOutStrategyID[21] = {};
    KvDOMAIN::DecOutTour DecOutTour;
};

// The display tours of one window.
struct SpecDecDisTourList {
    char DecStrategyID[21] = {};
    char DecOutStrategyID[21] = {};
    char DecOutTourId[21] = {};
    char DecDisStrategyID[21] = {};
    std::vector<DecDisTour> DecDisTourList;
};

// Names one output tour.
struct SpecDecOutTourID {
    std::string DecStrategyID;
    std::string DecOutStrategyID;
    std::string DecOutTourId;
};

// Names display tours of one window.
struct SpecDecDisTourIDList {
    std::string DecStrategyID;
    std::string DecOutStrategyID;
    std::string DecOutTourId;
    std::string DecDisStrategyID;
    std::vector<std::string> DecDisTourIDs;
};

// Names one display window.
struct SpecDecDisStrategyID {
    std::string DecStrategyID;
    std::string DecOutStrategyID;
    std::string DecOutTourId;
    std::string DecDisStrategyID;
};

// One entry of a strategy-synchronisation notice.
struct DecStrategySyncInfo {
    char MonitorWallID[21] = {};
    char DecStrategyID[21] = {};
    char DecOutStrategyID[21] = {};
    char DecOutTourId[21] = {};
    char DecDisStrategyID[21] = {};
    char DecDisTourID[37] = {};  // as wide as the display tour's own id
};

// Equality compares every field, nested lists element by element.
bool operator==(const MonitorWall& a, const MonitorWall& b);
bool operator==(const DecOutChann& a, const DecOutChann& b);
bool operator==(const DecDisTour& a, const DecDisTour& b);
bool operator==(const DecDisStrategy& a, const DecDisStrategy& b);
bool operator==(const DecOutTour& a, const DecOutTour& b);
bool operator==(const DecOutStrategy& a, const DecOutStrategy& b);
bool operator==(const DecStrategy& a, const DecStrategy& b);

inline bool operator!=(const MonitorWall& a, const MonitorWall& b) { return !(a == b); }
inline bool operator!=(const DecOutChann& a, const DecOutChann& b) { return !(a == b); }
inline bool operator!=(const DecDisTour& a, const DecDisTour& b) { return !(a == b); }
inline bool operator!=(const DecDisStrategy& a, const DecDisStrategy& b) { return !(a == b); }
inline bool operator!=(const DecOutTour& a, const DecOutTour& b) { return !(a == b); }
inline bool operator!=(const DecOutStrategy& a, const DecOutStrategy& b) { return !(a == b); }
inline bool operator!=(const DecStrategy& a, const DecStrategy& b) { return !(a == b); }

// Copies source over target, but keeps target's nested list when source's is empty (an
// arriving header without its nest). A non-empty nested list replaces target's whole.
void MergeKeepingNested(DecStrategy& target, const DecStrategy& source);
void MergeKeepingNested(DecOutStrategy& target, const DecOutStrategy& source);
void MergeKeepingNested(DecOutTour& target, const DecOutTour& source);
void MergeKeepingNested(DecDisStrategy& target, const DecDisStrategy& source);
void MergeKeepingNested(SpecDecDisTourList& target, const SpecDecDisTourList& source);
void MergeKeepingNested(SpecDecDisTourIDList& target, const SpecDecDisTourIDList& source);
// The two ids, then the tour by the rule above.
void MergeKeepingNested(SpecDecOutTour& target, const SpecDecOutTour& source);

}  // namespace KvDOMAIN
