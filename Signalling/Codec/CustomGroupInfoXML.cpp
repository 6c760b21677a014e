/*
 * Converts one entry that holds two lists, leaving groups to CustomGroupXML and cameras to
 * GroupCameraXML. Both methods work on the element that Target returns and stop early without one.
 */
#include "Signalling/Codec/CustomGroupInfoXML.h"

#include "Signalling/Codec/CustomGroupXML.h"
#include "Signalling/Codec/GroupCameraXML.h"
#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/ListNames.h"

namespace {

constexpr char kGroups[] = "CustomGroupList";

}  // namespace

void CustomGroupInfoXML::BuildDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return;
    xmlcodec::WriteList<CustomGroupXML>(target, kGroups, entry_.Groups);
    xmlcodec::WriteList<GroupCameraXML>(target, xmlcodec::kCustomGroupCameraList,
                                        entry_.GroupCameras);
}

bool CustomGroupInfoXML::ReadDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return false;
    xmlcodec::ReadList<CustomGroupXML>(target, kGroups, entry_.Groups);
    xmlcodec::ReadList<GroupCameraXML>(target, xmlcodec::kCustomGroupCameraList,
                                       entry_.GroupCameras);
    // The results of both list reads are dropped, because an entry may carry just groups, just
    // cameras or neither.
    return true;
}
