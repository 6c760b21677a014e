#pragma once
// CCameraKeywordIndex: the device panel's keyword search over its department cameras. The
// names are prepared once, when the tree is built, and kept current as cameras leave the tree
// and come back, so a keystroke only walks the prepared names. Any thread; the index lock is
// taken before the tree's, never after it, and is not held while names are prepared.
#include <cstdint>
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

    // Every camera of the tree, in id order. The cameras refreshed meanwhile are read again
    // through nameOf once the new names are in place.
    void Build(const std::shared_ptr<CLettersManager>& letters,
               const std::function<Cameras()>& cameras, const NameOf& nameOf);
    // Built, and with the letters table loaded when it was.
    bool IsCurrent() const;
    // The cameras' places follow what the tree holds now.
    void Refresh(const std::vector<std::string>& ids, const NameOf& nameOf);
    // The places of the cameras in the tree that the device panel's rule matches with the
    // lower-cased keyword, in id order, into places, whose room a search per keystroke keeps.
    // A place names its camera until the index is built again or cleared: returns the number
    // of the build the places belong to.
    unsigned Find(const std::string& keyword, std::vector<uint32_t>& places) const;
    // The camera at a place of the given build, and the name it was found by there; false once
    // another build replaced it.
    bool Id(unsigned build, uint32_t place, std::string& id) const;
    bool Name(unsigned build, uint32_t place, std::string& name) const;
    void Clear();

private:
    struct Names {
        std::shared_ptr<CLettersManager> letters;
        bool withLetters = false;
        std::unique_ptr<CKeywordIndex> index;
        // By place in the index: a renamed camera takes a new place, its old one stays out.
        std::vector<std::string> ids;
        std::vector<std::string> names;
        std::vector<char> inTree;
        std::map<std::string, size_t> at;  // each camera's latest place
        size_t built = 0;                  // places in id order
        void Put(const std::string& id, const std::string& name);
    };
    // Under lock_.
    void RefreshNames(const std::vector<std::string>& ids, const NameOf& nameOf);

    std::mutex buildLock_;  // one build at a time
    mutable std::mutex lock_;
    Names names_;                        // guarded by lock_
    unsigned build_ = 0;                 // guarded by lock_: the number of names_
    bool recording_ = false;             // guarded by lock_: a build is preparing names
    std::vector<std::string> changed_;   // guarded by lock_: refreshed while it does
    // Guarded by lock_: the last search's keyword and places, which a keyword typed on from it
    // narrows; forgotten when the names change.
    mutable std::string last_;
    mutable std::vector<uint32_t> places_;
    // Guarded by lock_: the names' answer, before the cameras out of the tree leave it.
    mutable std::vector<size_t> matched_;
};
