#pragma once
// The answer to a data-update notice and the notice that a stream was closed by force.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/SessionNoticeCmds.h"

class CommonResponseCmdXML : public CmdXml<CommonResponseCmdXML, CommonResponseCmd> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
