/*
 * Converts a list of service states between its record and XML, one "Item" per service. An empty
 * list is expressed by leaving the list element out, and the reader accepts that as a valid
 * notice.
 */
#include "Signalling/Codec/ServiceImplStatusNotifyCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

namespace {

constexpr char kServiceStatusList[] = "ServiceStatusList";

}  // namespace

void ServiceImplStatusNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    // The header is already in place here, so the notice goes out with CmdType and SN alone.
    if (cmd_.ServiceStatusList.empty()) return;
    // A list without "Num".
    TiXmlElement* list = xmlcodec::AppendElement(root, kServiceStatusList);
    for (const KvDOMAIN::ServiceImplStatusInfo& service : cmd_.ServiceStatusList) {
        TiXmlElement* item = xmlcodec::AppendElement(list, "Item");
        xmlcodec::AppendChars(item, "ServiceID", service.ServiceID);
        xmlcodec::AppendInt(item, "ServiceStatus", service.ServiceStatus);
        // A negative type names none and is not sent.
        if (service.ServiceType >= 0) xmlcodec::AppendInt(item, "ServiceType", service.ServiceType);
    }
}

bool ServiceImplStatusNotifyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    TiXmlElement* list = xmlcodec::FirstChild(root, kServiceStatusList);
    // FirstChild passes a null parent through as null, so without a list the loop does not run.
    for (TiXmlElement* item = xmlcodec::FirstChild(list, "Item"); item != nullptr;
         item = xmlcodec::NextSibling(item, "Item")) {
        // A fresh record for each item keeps a value missing from one item from being filled by
        // the item before it.
        KvDOMAIN::ServiceImplStatusInfo service;
        xmlcodec::ReadChars(item, "ServiceID", service.ServiceID);
        xmlcodec::ReadInt(item, "ServiceStatus", service.ServiceStatus);
        xmlcodec::ReadInt(item, "ServiceType", service.ServiceType);
        cmd_.ServiceStatusList.push_back(service);
    }
    return true;
}
