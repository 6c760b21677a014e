#include "plugins/Lumet/Panel/CameraKeywordIndex.h"

#include <algorithm>

#include "DeviceTree/Search/LettersManager.h"

namespace camera_keyword_index {

// Whether the text ends on a whole character: a lone lead byte matches nothing, while the
// character it begins may.
bool EndsWhole(const std::string& text) {
    size_t at = 0;
    while (at < text.size()) at += static_cast<unsigned char>(text[at]) >= 0x80 ? 2 : 1;
    return at == text.size();
}

// About how many candidates a fresh search reads in the time a sift reads one place.
constexpr size_t kSiftCost = 4;

}  // namespace camera_keyword_index

void CCameraKeywordIndex::Build(const std::shared_ptr<CLettersManager>& letters,
                                const std::function<Cameras()>& cameras, const NameOf& nameOf) {
    std::lock_guard<std::mutex> building(buildLock_);
    {
        std::lock_guard<std::mutex> guard(lock_);
        recording_ = true;
        changed_.clear();
    }
    // Searches and refreshes go on with the old names while the new ones are prepared.
    Names next;
    next.letters = letters;
    next.withLetters = letters != nullptr && letters->IsLoaded();
    if (letters != nullptr) {
        next.index = std::make_unique<CKeywordIndex>(*letters);
        for (auto& [id, name] : cameras()) next.Put(id, name);
        next.built = next.ids.size();
    }
    std::lock_guard<std::mutex> guard(lock_);
    names_ = std::move(next);
    ++build_;
    recording_ = false;
    std::vector<std::string> changed;
    changed.swap(changed_);
    RefreshNames(changed, nameOf);
}

bool CCameraKeywordIndex::IsCurrent() const {
    std::lock_guard<std::mutex> guard(lock_);
    return names_.index != nullptr && (names_.withLetters || !names_.letters->IsLoaded());
}

void CCameraKeywordIndex::Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    names_ = Names();
    ++build_;
    last_.clear();
}

void CCameraKeywordIndex::Names::Put(const std::string& id, const std::string& name) {
    const auto found = at.find(id);
    if (found != at.end() && names[found->second] == name) {
        inTree[found->second] = 1;
        return;
    }
    if (found != at.end()) inTree[found->second] = 0;
    const size_t place = index->Add(name);
    ids.push_back(id);
    names.push_back(name);
    inTree.push_back(1);
    at[id] = place;
}

void CCameraKeywordIndex::Refresh(const std::vector<std::string>& ids, const NameOf& nameOf) {
    std::lock_guard<std::mutex> guard(lock_);
    if (recording_) changed_.insert(changed_.end(), ids.begin(), ids.end());
    RefreshNames(ids, nameOf);
}

void CCameraKeywordIndex::RefreshNames(const std::vector<std::string>& ids, const NameOf& nameOf) {
    last_.clear();
    if (names_.index == nullptr) return;
    std::string name;
    for (const std::string& id : ids) {
        if (nameOf(id, name)) {
            names_.Put(id, name);
        } else if (const auto found = names_.at.find(id); found != names_.at.end()) {
            names_.inTree[found->second] = 0;
        }
    }
}

unsigned CCameraKeywordIndex::Find(const std::string& keyword, std::vector<uint32_t>& found) const {
    found.clear();
    std::lock_guard<std::mutex> guard(lock_);
    if (names_.index == nullptr) return build_;
    std::vector<uint32_t>& places = places_;
    // A name the keyword matches is matched by every start of it, so a keyword typed on from
    // the last one may sift the last one's places, already in the tree and in order. Sifting
    // reads each place's name, a fresh search only its candidates' initials: it sifts when the
    // places are few beside the candidates.
    const bool typedOn =
        !last_.empty() && keyword.size() >= last_.size() &&
        keyword.compare(0, last_.size(), last_) == 0 && camera_keyword_index::EndsWhole(last_) &&
        places.size() * camera_keyword_index::kSiftCost <= names_.index->CandidateCount(keyword);
    if (typedOn) {
        places.erase(std::remove_if(places.begin(), places.end(),
                                    [&](uint32_t place) {
                                        return !names_.index->PositionRuleMatches(place, keyword);
                                    }),
                     places.end());
    } else {
        std::vector<size_t>& matched = matched_;
        names_.index->FindByPositionRule(keyword, matched);
        places.clear();
        for (const size_t place : matched)
            if (names_.inTree[place] != 0) places.push_back(static_cast<uint32_t>(place));
        // Places added since the build follow the id order only among themselves.
        if (!places.empty() && places.back() >= names_.built)
            std::sort(places.begin(), places.end(),
                      [this](uint32_t a, uint32_t b) { return names_.ids[a] < names_.ids[b]; });
    }
    last_ = keyword;
    found = places;
    return build_;
}

bool CCameraKeywordIndex::Id(unsigned build, uint32_t place, std::string& id) const {
    std::lock_guard<std::mutex> guard(lock_);
    if (build != build_ || place >= names_.ids.size()) return false;
    id = names_.ids[place];
    return true;
}

bool CCameraKeywordIndex::Name(unsigned build, uint32_t place, std::string& name) const {
    std::lock_guard<std::mutex> guard(lock_);
    if (build != build_ || place >= names_.names.size()) return false;
    name = names_.names[place];
    return true;
}
