/*
 * Ties the service state record to a "Notify" root and declares the conversion in both directions,
 * done by the source file.
 */
#pragma once
// The states of platform services.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/NotificationCmds.h"

class ServiceImplStatusNotifyCmdXML
    : public CmdXml<ServiceImplStatusNotifyCmdXML, ServiceImplStatusNotifyCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
