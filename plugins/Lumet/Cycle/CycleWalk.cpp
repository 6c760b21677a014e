/*
 * Walks a group's cameras depth first in either direction. NextCameraItem and PreviousCameraItem
 * share CycleStep, which tries siblings, climbs when they run out and starts over on reaching the
 * group; the recursive first and last searches enter each subgroup from the matching end. No
 * position is kept between calls: the caller passes the current item each time.
 */
#include "plugins/Lumet/Cycle/CycleWalk.h"

namespace lumet {

namespace {

HTREEITEM CycleLastChild(const CycleTreeView& tree, HTREEITEM item) {
    HTREEITEM last = tree.FirstChild(item);
    if (last == 0) return 0;
    for (HTREEITEM next = tree.NextSibling(last); next != 0; next = tree.NextSibling(next))
        last = next;
    return last;
}

// One direction of the walk: forward takes next siblings and first cameras, backward the
// mirror image.
HTREEITEM CycleStep(const CycleTreeView& tree, HTREEITEM group, HTREEITEM current,
                    bool forward) {
    const auto below = [&](HTREEITEM item) {
        return forward ? FirstCameraBelow(tree, item) : LastCameraBelow(tree, item);
    };
    const auto sibling = [&](HTREEITEM item) {
        return forward ? tree.NextSibling(item) : tree.PrevSibling(item);
    };
    if (current == group) return below(group);
    HTREEITEM item = current;
    // With group G holding camera A and then folder F with camera B, forward from A enters F and
    // yields B; from B it climbs through F to G and wraps to A.
    for (;;) {
        HTREEITEM next = sibling(item);
        while (next == 0) {
            const HTREEITEM parent = tree.Parent(item);
            if (parent == 0) return 0;
            // Wrapping takes in the start itself, so a group with one camera yields that camera
            // again.
            if (parent == group) return below(group);
            item = parent;
            next = sibling(item);
        }
        if (tree.IsCamera(next)) return next;
        if (const HTREEITEM found = below(next)) return found;
        // A subgroup without cameras is passed over by going on from it.
        item = next;
    }
}

}  // namespace

HTREEITEM FirstCameraBelow(const CycleTreeView& tree, HTREEITEM item) {
    for (HTREEITEM child = tree.FirstChild(item); child != 0; child = tree.NextSibling(child)) {
        if (tree.IsCamera(child)) return child;
        if (const HTREEITEM found = FirstCameraBelow(tree, child)) return found;
    }
    return 0;
}

HTREEITEM LastCameraBelow(const CycleTreeView& tree, HTREEITEM item) {
    for (HTREEITEM child = CycleLastChild(tree, item); child != 0;
         child = tree.PrevSibling(child)) {
        if (tree.IsCamera(child)) return child;
        if (const HTREEITEM found = LastCameraBelow(tree, child)) return found;
    }
    return 0;
}

HTREEITEM NextCameraItem(const CycleTreeView& tree, HTREEITEM group, HTREEITEM current) {
    return CycleStep(tree, group, current, true);
}

HTREEITEM PreviousCameraItem(const CycleTreeView& tree, HTREEITEM group, HTREEITEM current) {
    return CycleStep(tree, group, current, false);
}

bool IsBelowGroup(const CycleTreeView& tree, HTREEITEM group, HTREEITEM item) {
    // Starts at the parent, so the group does not count as below itself.
    for (HTREEITEM up = tree.Parent(item); up != 0; up = tree.Parent(up))
        if (up == group) return true;
    return false;
}

}  // namespace lumet
