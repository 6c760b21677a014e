#include "plugins/Lumet/Panel/CameraKeywordIndex.h"

#include <algorithm>

#include "DeviceTree/Search/LettersManager.h"

void CCameraKeywordIndex::Build(const std::shared_ptr<CLettersManager>& letters,
                                const std::function<Cameras()>& cameras) {
    std::lock_guard<std::mutex> guard(lock_);
    Reset();
    letters_ = letters;
    withLetters_ = letters_ != nullptr && letters_->IsLoaded();
    if (letters_ == nullptr) return;
    index_ = std::make_unique<CKeywordIndex>(*letters_);
    for (auto& [id, name] : cameras()) Put(id, name);
    built_ = ids_.size();
}

bool CCameraKeywordIndex::IsCurrent() const {
    std::lock_guard<std::mutex> guard(lock_);
    return index_ != nullptr && (withLetters_ || !letters_->IsLoaded());
}

void CCameraKeywordIndex::Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    Reset();
}

void CCameraKeywordIndex::Reset() {
    index_.reset();
    ids_.clear();
    names_.clear();
    inTree_.clear();
    at_.clear();
    built_ = 0;
}

void CCameraKeywordIndex::Put(const std::string& id, const std::string& name) {
    const auto found = at_.find(id);
    if (found != at_.end() && names_[found->second] == name) {
        inTree_[found->second] = 1;
        return;
    }
    if (found != at_.end()) inTree_[found->second] = 0;
    const size_t place = index_->Add(name);
    ids_.push_back(id);
    names_.push_back(name);
    inTree_.push_back(1);
    at_[id] = place;
}

void CCameraKeywordIndex::Refresh(const std::vector<std::string>& ids, const NameOf& nameOf) {
    std::lock_guard<std::mutex> guard(lock_);
    if (index_ == nullptr) return;
    std::string name;
    for (const std::string& id : ids) {
        if (nameOf(id, name)) {
            Put(id, name);
        } else if (const auto found = at_.find(id); found != at_.end()) {
            inTree_[found->second] = 0;
        }
    }
}

void CCameraKeywordIndex::Find(const std::string& keyword, std::vector<std::string>& ids,
                               std::vector<std::string>& names) const {
    ids.clear();
    names.clear();
    std::lock_guard<std::mutex> guard(lock_);
    if (index_ == nullptr) return;
    std::vector<size_t> places = index_->FindByPositionRule(keyword);
    places.erase(std::remove_if(places.begin(), places.end(),
                                [this](size_t place) { return inTree_[place] == 0; }),
                 places.end());
    // Places added since the build follow the id order only among themselves.
    if (!places.empty() && places.back() >= built_)
        std::sort(places.begin(), places.end(),
                  [this](size_t a, size_t b) { return ids_[a] < ids_[b]; });
    ids.reserve(places.size());
    names.reserve(places.size());
    for (const size_t place : places) {
        ids.push_back(ids_[place]);
        names.push_back(names_[place]);
    }
}
