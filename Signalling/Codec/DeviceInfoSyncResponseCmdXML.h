/*
 * Ties the DeviceInfoSyncResponseCmd record to a body with root "Response", where the matching
 * request has the root "Query".
 */
#pragma once
// The device-information synchronisation answer.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/ResourceCatalogCmds.h"

class DeviceInfoSyncResponseCmdXML
    : public CmdXml<DeviceInfoSyncResponseCmdXML, DeviceInfoSyncResponseCmd> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
