#pragma once
// The item data of every device-tree item: a group node (department, custom group, scene or
// one of the two root folders) or a camera node. Nodes have no lock of their own: the panel
// changes them on the GUI thread or under its tree lock.
#include <string>

class CKvGroupNode;

// Node types, chosen by the holder.
namespace KvNodeType {
constexpr int kDepartment = 1;
constexpr int kCustomGroup = 2;
constexpr int kScene = 3;
constexpr int kCustomGroupRoot = 4;  // "自定义组", id "null"
constexpr int kSceneRoot = 5;        // "场景收藏夹", id "null"
constexpr int kDepartmentCamera = 6;
constexpr int kGroupCamera = 7;
constexpr int kSceneCamera = 8;
}  // namespace KvNodeType

// Nodes are deleted through their concrete class, never through this base.
class KvNodeData {
public:
    static constexpr size_t kIdSize = 21;

    explicit KvNodeData(CKvGroupNode* parent) : parent_(parent) {}
    KvNodeData(const KvNodeData&) = delete;
    KvNodeData& operator=(const KvNodeData&) = delete;

    virtual int GetType() const = 0;
    virtual std::string& GetName() = 0;
    virtual const char* GetId() const = 0;
    virtual CKvGroupNode* GetParent() const { return parent_; }

protected:
    ~KvNodeData() = default;
    // At most 20 characters and the NUL; an absent id leaves the text empty.
    static void CopyId(char (&to)[kIdSize], const char* from);

    CKvGroupNode* parent_;
};
