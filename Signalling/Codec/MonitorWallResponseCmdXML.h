/*
 * Ties the monitor-wall answer record to its root name and declaration form, for the conversion
 * methods implemented in the source file.
 */
#pragma once
// One part of a monitor-wall answer.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/ResourceCatalogCmds.h"

class MonitorWallResponseCmdXML : public CmdXml<MonitorWallResponseCmdXML, MonitorWallResponseCmd> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
