/*
 * With PlainXmlBase as its base the class has no required-element list, so its ReadDocument has no
 * CheckElements to call.
 */
#pragma once
// The answer to an emergency request.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/SceneEmergencyCmds.h"

class EmergencyResponseCmdXML
    : public CmdXml<EmergencyResponseCmdXML, EmergencyResponseCmd, PlainXmlBase> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
