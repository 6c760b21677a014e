/*
 * Writes and reads the fields of one service inside an element that the caller chose beforehand;
 * it neither creates nor looks for that element itself.
 */
#include "Signalling/Codec/ServiceImplInfoXML.h"

#include "Signalling/Codec/XmlElements.h"

void ServiceImplInfoXML::BuildDocument() {
    TiXmlElement* target = Target();
    // Without a target nothing is written, and the void result does not tell the caller.
    if (target == nullptr) return;
    xmlcodec::AppendInt(target, "ServiceImplType", entry_.ServiceImplType);
    xmlcodec::AppendChars(target, "ServiceID", entry_.ServiceID);
    xmlcodec::AppendText(target, "ServiceName", entry_.ServiceName);
    xmlcodec::AppendText(target, "IP", entry_.IP);
    xmlcodec::AppendInt(target, "Port", entry_.Port);
    xmlcodec::AppendInt(target, "Status", entry_.Status);
}

bool ServiceImplInfoXML::ReadDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return false;
    xmlcodec::ReadInt(target, "ServiceImplType", entry_.ServiceImplType);
    // The platform names the identifier "ServerID"; our own answers write "ServiceID".
    if (!xmlcodec::ReadChars(target, "ServiceID", entry_.ServiceID)) {
        // Tried only when the first name gave nothing, so "ServiceID" wins if both are present.
        // Both names fill the same field.
        xmlcodec::ReadChars(target, "ServerID", entry_.ServiceID);
    }
    xmlcodec::ReadString(target, "ServiceName", entry_.ServiceName);
    xmlcodec::ReadString(target, "IP", entry_.IP);
    xmlcodec::ReadInt(target, "Port", entry_.Port);
    xmlcodec::ReadInt(target, "Status", entry_.Status);
    return true;
}
