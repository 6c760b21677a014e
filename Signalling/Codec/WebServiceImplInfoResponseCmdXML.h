#pragma once
// The web service's address, its fields directly under the root.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/QueryServiceCmds.h"

class WebServiceImplInfoResponseCmdXML
    : public CmdXml<WebServiceImplInfoResponseCmdXML, WebServiceImplInfoResponseCmd> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
