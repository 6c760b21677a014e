/*
 * Converts a service address answer between its record and XML. The nested "Info" element is left
 * to ServiceImplInfoXML, which reads into an entry of its own that is then moved into the record.
 */
#include "Signalling/Codec/ServiceImplAddrInfoResponseCmdXML.h"

#include <utility>

#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/ServiceImplInfoXML.h"

void ServiceImplAddrInfoResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendEntry<ServiceImplInfoXML>(root, "Info", cmd_.Info);
}

bool ServiceImplAddrInfoResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    TiXmlElement* info = xmlcodec::FirstChild(root, "Info");
    // An answer without "Info" still counts as read, and cmd_.Info keeps what it held.
    if (info == nullptr) return true;
    ServiceImplInfoXML service;
    service.SetTarget(info);
    service.ReadDocument();
    cmd_.Info = std::move(service.Entry());
    return true;
}
