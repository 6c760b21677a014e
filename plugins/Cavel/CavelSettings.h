#pragma once
// Writing settings as the configuration pages do: each value handed to SetCavel in a record
// of its own, then one SaveCavel. The business layer keeps nothing for a user whose setting
// list is empty, so a save counts as done only when every value handed over is in the list.
#include <string>
#include <utility>
#include <vector>

#include "Business/IBusiness.h"

namespace cavel {

// A zeroed record whose primary value is the text.
KvDOMAIN::Cavel SettingValue(const char* text);

class SettingWriter {
public:
    explicit SettingWriter(IBusiness& business) : business_(business) {}

    void Set(int setting, const char* text);
    // Something stored elsewhere changed: the save still goes through SaveCavel.
    void NoteChange() { changed_ = true; }
    bool Changed() const { return changed_; }
    // SaveCavel; true when it succeeded and every value set is in the list.
    bool Commit();

private:
    IBusiness& business_;
    std::vector<std::pair<int, std::string>> written_;
    bool changed_ = false;
};

}  // namespace cavel
