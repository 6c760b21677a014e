#pragma once
// Joining the flat levels of a decoding strategy into its tree again. Every child names its
// parent by identifier; a received body may hold tens of thousands of entries, so parents
// are found through a table rather than by a search per child.
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Common/Domain/CopyText.h"

namespace xmlcodec {

// Moves every child into the list of the first parent whose identifier equals the child's
// parent identifier (exact bytes); a child that names no parent is dropped. Parents must not
// be added or removed meanwhile: the table points into them.
template <typename Parent, typename Child, size_t ParentWidth, size_t ChildWidth>
void AttachToFirstParent(std::vector<Parent>& parents, char (Parent::*parentId)[ParentWidth],
                         std::vector<Child>& children, char (Child::*childParentId)[ChildWidth],
                         std::vector<Child> Parent::*list) {
    std::unordered_map<std::string_view, Parent*> firstById;
    firstById.reserve(parents.size());
    for (Parent& parent : parents) firstById.emplace(TextOf(parent.*parentId), &parent);
    for (Child& child : children) {
        const auto found = firstById.find(TextOf(child.*childParentId));
        if (found != firstById.end()) (found->second->*list).push_back(std::move(child));
    }
}

}  // namespace xmlcodec
