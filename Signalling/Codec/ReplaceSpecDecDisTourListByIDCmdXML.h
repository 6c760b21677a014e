#pragma once
// Replacing the display tours of one window by their identifiers; without identifiers the
// body ends after the window's.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/TourPositionSyncCmds.h"

class ReplaceSpecDecDisTourListByIDCmdXML
    : public CmdXml<ReplaceSpecDecDisTourListByIDCmdXML, ReplaceSpecDecDisTourListByIDCmd> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
