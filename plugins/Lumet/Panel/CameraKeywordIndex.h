#pragma once
// CCameraKeywordIndex: the device panel's keyword search over its department cameras. The
// names are prepared once, when the tree is built, and kept current as cameras leave the tree
// and come back, so a keystroke only walks the prepared names. Any thread; the index lock is
// taken before the tree's, never after it.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "DeviceTree/Search/KeywordRules.h"

class CLettersManager;

class CCameraKeywordIndex {
public:
    using Cameras = std::vector<std::pair<std::string, std::string>>;
    // The tree's name of a camera; false when the tree does not hold it.
    using NameOf = std::function<bool(const std::string& id, std::string& name)>;

    // Every camera of the tree, in id order, read under the index lock.
    void Build(const std::shared_ptr<CLettersManager>& letters,
               const std::function<Cameras()>& cameras);
    // Built, and with the letters table loaded when it was.
    bool IsCurrent() const;
    // The cameras' places follow what the tree holds now.
    void Refresh(const std::vector<std::string>& ids, const NameOf& nameOf);
    // The cameras in the tree that the device panel's rule matches with the lower-cased
    // keyword, in id order.
    void Find(const std::string& keyword, std::vector<std::string>& ids,
              std::vector<std::string>& names) const;
    void Clear();

private:
    // Under lock_.
    void Reset();
    void Put(const std::string& id, const std::string& name);

    mutable std::mutex lock_;
    std::shared_ptr<CLettersManager> letters_;  // guarded by lock_
    bool withLetters_ = false;                  // guarded by lock_
    std::unique_ptr<CKeywordIndex> index_;      // guarded by lock_
    // By place in the index: a renamed camera takes a new place, its old one stays out.
    std::vector<std::string> ids_;       // guarded by lock_
    std::vector<std::string> names_;     // guarded by lock_
    std::vector<char> inTree_;           // guarded by lock_
    std::map<std::string, size_t> at_;   // guarded by lock_: each camera's latest place
    size_t built_ = 0;                   // guarded by lock_: places in id order
};
