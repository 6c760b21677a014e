/*
 * Ties the DeviceInfoSyncQueryCmd record to a body with root "Query"; the class passes itself to
 * CmdXml as a template argument.
 */
#pragma once
// The device-information synchronisation query.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/ResourceCatalogCmds.h"

class DeviceInfoSyncQueryCmdXML : public CmdXml<DeviceInfoSyncQueryCmdXML, DeviceInfoSyncQueryCmd> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
