/*
 * Ties AssetResponseCmd to its XML form, a Response document with the full declaration, through
 * the base template CmdXml.
 */
#pragma once
// One part of an asset answer.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/ResourceCatalogCmds.h"

class AssetResponseCmdXML : public CmdXml<AssetResponseCmdXML, AssetResponseCmd> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
