/*
 * PlainXmlBase takes the place of IXMLShop here, so the class has no list of required elements to
 * check a body against.
 */
#pragma once
// The emergency request for a camera.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/SessionNoticeCmds.h"

class EmergencyRequestCmdXML
    : public CmdXml<EmergencyRequestCmdXML, EmergencyRequestCmd, PlainXmlBase> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
