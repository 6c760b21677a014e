/*
 * Ties the header-only query record to a "Query" root; reading it fails only when there is no
 * current element.
 */
#pragma once
// The query for the user's platform identity.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/SessionNoticeCmds.h"

class UserIDInfoQueryCmdXML : public CmdXml<UserIDInfoQueryCmdXML, UserIDInfoQueryCmd> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
