#pragma once
// The catalog queries (cameras, departments, decoder outputs, strategies); the device code
// travels joined into one 20-character "DeviceID".
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/ResourceCatalogCmds.h"

class DeviceDirInfoQueryCmdXML : public CmdXml<DeviceDirInfoQueryCmdXML, DeviceDirInfoQueryCmd> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
