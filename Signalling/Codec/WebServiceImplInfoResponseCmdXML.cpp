/*
 * Converts the answer describing a web service between its record and XML. The record nests the
 * address fields in Info while the XML keeps them flat, so both methods go through a reference to
 * that nested part.
 */
#include "Signalling/Codec/WebServiceImplInfoResponseCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void WebServiceImplInfoResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    // The address fields stand directly under the root, without an "Info" around them.
    const KvDOMAIN::WebServiceImplInfo& web = cmd_.Info;
    xmlcodec::AppendText(root, "ServiceName", web.ServiceName);
    xmlcodec::AppendText(root, "IPAddress", web.IPAddress);
    xmlcodec::AppendInt(root, "Port", web.Port);
    xmlcodec::AppendText(root, "WebServiceRoot", web.WebServiceRoot);
    xmlcodec::AppendText(root, "WebEleMapPath", web.WebEleMapPath);
}

bool WebServiceImplInfoResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    KvDOMAIN::WebServiceImplInfo& web = cmd_.Info;
    // These are looked up under the root, to match the writer. With no "Info" element to test for,
    // each field stands alone: a missing one keeps its value and the others are still read.
    xmlcodec::ReadString(root, "ServiceName", web.ServiceName);
    xmlcodec::ReadString(root, "IPAddress", web.IPAddress);
    xmlcodec::ReadInt(root, "Port", web.Port);
    xmlcodec::ReadString(root, "WebServiceRoot", web.WebServiceRoot);
    xmlcodec::ReadString(root, "WebEleMapPath", web.WebEleMapPath);
    // True means that there was a root, not that an address was found in it.
    return true;
}
