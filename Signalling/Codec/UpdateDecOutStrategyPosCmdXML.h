#pragma once
// The notice that an output strategy moved or was resized on the wall.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/TourPositionSyncCmds.h"

class UpdateDecOutStrategyPosCmdXML
    : public CmdXml<UpdateDecOutStrategyPosCmdXML, UpdateDecOutStrategyPosCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
