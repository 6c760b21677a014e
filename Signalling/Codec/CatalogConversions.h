#pragma once
// Cameras and departments travel in catalog messages as catalog entries. One field mapping
// serves both directions: sending a list, and collecting the entries of received answers.
#include "Common/Domain/ResourceRecords.h"
#include "Signalling/Codec/CatalogItem.h"

// Marks the entry as a camera, so that its "Info" block is written; ParentGroupID rides in
// a field no element carries. Extra3, ExtraText and Extra4 to Extra7 stay behind.
void CameraToCatalogItem(KvDOMAIN::Camera camera, CatalogItem& item);
// DeviceID, Name, ParentID, and the description as the camera description.
void DepartmentToCatalogItem(KvDOMAIN::Department department, CatalogItem& item);

// The reverse mapping of a received entry: ParentGroupID and ParentID both take the entry's
// ParentID; the fields the entry does not carry keep the camera's defaults.
void CatalogItemToCamera(const CatalogItem& item, KvDOMAIN::Camera& camera);
void CatalogItemToDepartment(const CatalogItem& item, KvDOMAIN::Department& department);
