#pragma once
// The generic status answer that ends a request.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/QueryServiceCmds.h"

class ResponseStatusCmdXML : public CmdXml<ResponseStatusCmdXML, ResponseStatusCmd> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
