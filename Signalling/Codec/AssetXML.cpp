/*
 * Maps one asset record to child elements of a target element and back. The target has to be set
 * before either method runs, and both work directly on entry_. The two methods name the same
 * elements in the same order, so a field added to one needs its counterpart in the other.
 */
#include "Signalling/Codec/AssetXML.h"

#include "Signalling/Codec/XmlElements.h"

void AssetXML::BuildDocument() {
    TiXmlElement* target = Target();
    // Without a target nothing is written, and the caller gets no signal of it.
    if (target == nullptr) return;
    xmlcodec::AppendChars(target, "AssetID", entry_.AssetID);
    xmlcodec::AppendChars(target, "DeviceID", entry_.DeviceID);
    xmlcodec::AppendInt(target, "AssetType", entry_.AssetType);
    xmlcodec::AppendChars(target, "AssetMode", entry_.AssetMode);
    xmlcodec::AppendChars(target, "DepartmentId", entry_.DepartmentId);
    xmlcodec::AppendChars(target, "AssetAdministratorID", entry_.AssetAdministratorID);
    xmlcodec::AppendChars(target, "InstalPlace", entry_.InstalPlace);
    // InstalTime and PrincipalName use the text helpers, paired with ReadString below, while the
    // other textual fields use the Chars pair.
    xmlcodec::AppendText(target, "InstalTime", entry_.InstalTime);
    xmlcodec::AppendText(target, "PrincipalName", entry_.PrincipalName);
    xmlcodec::AppendChars(target, "PrincipalPhoneNum", entry_.PrincipalPhoneNum);
    xmlcodec::AppendInt(target, "Status", entry_.Status);
}

bool AssetXML::ReadDocument() {
    TiXmlElement* target = Target();
    // A missing target is the only case reported as failure; the results of the field reads do not
    // affect the return value.
    if (target == nullptr) return false;
    xmlcodec::ReadChars(target, "AssetID", entry_.AssetID);
    xmlcodec::ReadChars(target, "DeviceID", entry_.DeviceID);
    xmlcodec::ReadInt(target, "AssetType", entry_.AssetType);
    xmlcodec::ReadChars(target, "AssetMode", entry_.AssetMode);
    xmlcodec::ReadChars(target, "DepartmentId", entry_.DepartmentId);
    xmlcodec::ReadChars(target, "AssetAdministratorID", entry_.AssetAdministratorID);
    xmlcodec::ReadChars(target, "InstalPlace", entry_.InstalPlace);
    xmlcodec::ReadString(target, "InstalTime", entry_.InstalTime);
    xmlcodec::ReadString(target, "PrincipalName", entry_.PrincipalName);
    xmlcodec::ReadChars(target, "PrincipalPhoneNum", entry_.PrincipalPhoneNum);
    xmlcodec::ReadInt(target, "Status", entry_.Status);
    return true;
}
