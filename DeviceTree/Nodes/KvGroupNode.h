#pragma once
// A group item's node: it counts the cameras below it, at all depths, and how many of them
// are online, so that the label can show both and empty groups can be told.
#include <list>
#include <string>

#include "DeviceTree/Nodes/KvNodeData.h"

class CKvCameraNode;

class CKvGroupNode final : public KvNodeData {
public:
    // Does not add itself to the parent: the creator calls AddChild or InsertChildSorted.
    CKvGroupNode(const std::string& name, const char* id, int type, CKvGroupNode* parent);
    // Deletes no child and changes no count of the ancestors.
    ~CKvGroupNode();

    int GetType() const override { return type_; }
    std::string& GetName() override { return name_; }
    const char* GetId() const override { return id_; }

    void AddChild(KvNodeData* node) { children_.push_back(node); }
    void AddCamera(CKvCameraNode* camera) { cameras_.push_back(camera); }
    // Adds the camera and counts it in the totals above, and in the online counts when online.
    void PlaceCamera(CKvCameraNode* camera);
    // Inserts after every child whose name is not greater (byte order); returns the id of the
    // child just before the new place, "" when the node became the first child.
    std::string InsertChildSorted(KvNodeData* node);
    void RemoveCamera(const char* id);

    std::list<KvNodeData*>& GetChildren() { return children_; }
    std::list<CKvCameraNode*>& GetCameras() { return cameras_; }
    void ClearChildren() { children_.clear(); }
    void ClearCameras() { cameras_.clear(); }

    int GetCameraCount() const { return cameraTotal_; }
    int GetOnlineCount() const { return onlineCount_; }
    // On this node and its ancestors, with the stop rules of each count.
    void AddCameraCount(int n);
    void AddOnlineCount(int n);
    void SubCameraCount(int n);
    void SubOnlineCount(int n);

private:
    std::string name_;
    int type_;
    int cameraTotal_ = 0;
    int onlineCount_ = 0;
    char id_[kIdSize] = {};
    std::list<KvNodeData*> children_;    // not owned
    std::list<CKvCameraNode*> cameras_;  // not owned
};

// Byte-wise order of names: no locale, the shorter first on a tie.
bool KvNameLess(const std::string& a, const std::string& b);
