// The cycle walk over a small tree: cameras depth first below the group, wrapping round at
// its ends, groups without cameras stepped over, and a start outside the group that ends.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "plugins/Lumet/Cycle/CycleWalk.h"

namespace cycle_walk_test {

// Items by name: "g…" are groups, "c…" cameras; each lists its children in order.
class TableTree : public lumet::CycleTreeView {
public:
    // A name may turn up as a child before its own row is read, as gA does in the row of "top",
    // because Item hands out an id at first sight. A row without children, such as gEmpty's, gets
    // an id but no entry in children_, and "top" is never a child, so its Parent is 0.
    TableTree(const std::vector<std::pair<std::string, std::vector<std::string>>>& rows) {
        for (const auto& [parent, children] : rows) {
            const HTREEITEM p = Item(parent);
            for (const std::string& child : children) {
                const HTREEITEM c = Item(child);
                parent_[c] = p;
                children_[p].push_back(c);
            }
        }
    }
    // Finds or adds the name. Ids start at 1, taken from the size before the name is pushed, so
    // that 0 stays free for "no item": in MakeTree "top" gets 1, gA 2, gOther 3, c1 4.
    HTREEITEM Item(const std::string& name) {
        const auto found = ids_.find(name);
        if (found != ids_.end()) return found->second;
        const HTREEITEM id = static_cast<HTREEITEM>(names_.size() + 1);
        ids_[name] = id;
        names_.push_back(name);
        return id;
    }
    // Undoes Item's offset of one. Item 0 reads "-", which lets a table of expected names also say
    // that no camera was found.
    std::string Name(HTREEITEM item) const { return item == 0 ? "-" : names_[item - 1]; }

    HTREEITEM FirstChild(HTREEITEM item) const override {
        const auto found = children_.find(item);
        return found == children_.end() || found->second.empty() ? 0 : found->second.front();
    }
    HTREEITEM NextSibling(HTREEITEM item) const override { return Sibling(item, 1); }
    HTREEITEM PrevSibling(HTREEITEM item) const override { return Sibling(item, -1); }
    HTREEITEM Parent(HTREEITEM item) const override {
        const auto found = parent_.find(item);
        return found == parent_.end() ? 0 : found->second;
    }
    bool IsCamera(HTREEITEM item) const override { return Name(item)[0] == 'c'; }

private:
    // Signed arithmetic keeps a step back from index 0 at -1, which is then refused, where a
    // size_t would wrap. In the row of gA, gB is at 2, so a step of 1 gives c4 at 3. The topmost
    // item has parent 0, which has no row, and so has no siblings.
    HTREEITEM Sibling(HTREEITEM item, int step) const {
        const auto parent = children_.find(Parent(item));
        if (parent == children_.end()) return 0;
        const auto& row = parent->second;
        for (size_t i = 0; i < row.size(); ++i) {
            if (row[i] != item) continue;
            const long at = static_cast<long>(i) + step;
            return at < 0 || at >= static_cast<long>(row.size()) ? 0 : row[at];
        }
        return 0;
    }
    std::map<std::string, HTREEITEM> ids_;
    std::vector<std::string> names_;
    std::map<HTREEITEM, HTREEITEM> parent_;
    std::map<HTREEITEM, std::vector<HTREEITEM>> children_;
};

// top: gA (c1, gEmpty, gB (c2, c3), c4), gOther (c9); the roots hang below item "top".
TableTree MakeTree() {
    return TableTree({{"top", {"gA", "gOther"}},
                      {"gA", {"c1", "gEmpty", "gB", "c4"}},
                      {"gB", {"c2", "c3"}},
                      {"gEmpty", {}},
                      {"gOther", {"c9"}}});
}

TEST(CycleWalkTest, StepsThroughTheGroupAndWrapsRound) {
    struct Case {
        const char* group;
        const char* from;
        bool forward;
        const char* expected;
    };
    // From c1 forward the walk steps over gEmpty and goes down into gB for c2; from c4 it wraps to
    // c1. A single camera, c9 in gOther, is its own successor.
    const Case cases[] = {
        {"gA", "gA", true, "c1"},    {"gA", "c1", true, "c2"},    {"gA", "c2", true, "c3"},
        {"gA", "c3", true, "c4"},    {"gA", "c4", true, "c1"},    {"gA", "gA", false, "c4"},
        {"gA", "c4", false, "c3"},   {"gA", "c2", false, "c1"},   {"gA", "c1", false, "c4"},
        {"gB", "c3", true, "c2"},    {"gB", "c2", false, "c3"},   {"gEmpty", "gEmpty", true, "-"},
        {"gOther", "c9", true, "c9"},
        // From outside the group the walk climbs to the top of the tree and ends.
        {"gB", "c9", true, "-"},     {"gB", "c1", false, "-"},
    };
    TableTree tree = MakeTree();
    for (const Case& c : cases) {
        const HTREEITEM group = tree.Item(c.group);
        const HTREEITEM from = tree.Item(c.from);
        const HTREEITEM found = c.forward ? lumet::NextCameraItem(tree, group, from)
                                          : lumet::PreviousCameraItem(tree, group, from);
        // Names are compared instead of ids so that a failure reads like the table.
        EXPECT_EQ(tree.Name(found), c.expected)
            << c.group << " from " << c.from << (c.forward ? " forward" : " back");
    }
}

TEST(CycleWalkTest, TellsWhatLiesBelowTheGroup) {
    TableTree tree = MakeTree();
    EXPECT_TRUE(lumet::IsBelowGroup(tree, tree.Item("gA"), tree.Item("c3")));
    EXPECT_FALSE(lumet::IsBelowGroup(tree, tree.Item("gB"), tree.Item("c4")));
    // A group does not count as lying below itself.
    EXPECT_FALSE(lumet::IsBelowGroup(tree, tree.Item("gA"), tree.Item("gA")));
    EXPECT_EQ(tree.Name(lumet::LastCameraBelow(tree, tree.Item("top"))), "c9");
}

}  // namespace cycle_walk_test
