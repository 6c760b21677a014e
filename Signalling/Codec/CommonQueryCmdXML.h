/*
 * Binds the query record to the Query root and the version-only declaration, both open to CmdXml
 * through its first template argument.
 */
#pragma once
// The data-update query.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/QueryServiceCmds.h"

class CommonQueryCmdXML : public CmdXml<CommonQueryCmdXML, CommonQueryCmd> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
