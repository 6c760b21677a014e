/*
 * Hands changed settings to the business layer one by one, then reads them back and stores the
 * list with a single SaveCavel.
 */
#include "plugins/Cavel/CavelSettings.h"

#include "Common/Domain/CopyText.h"

namespace cavel {

KvDOMAIN::Cavel SettingValue(const char* text) {
    KvDOMAIN::Cavel value{};
    CopyText(value.PrimaryValue, text);
    return value;
}

void SettingWriter::Set(int setting, const char* text) {
    business_.SetCavel(setting, SettingValue(text));
    written_.emplace_back(setting, text);
    changed_ = true;
}

bool SettingWriter::Commit() {
    bool kept = true;
    for (const auto& [setting, text] : written_) {
        KvDOMAIN::Cavel stored{};
        // A mismatch only clears the flag; SaveCavel still runs, being the left operand below.
        if (business_.GetCavel(setting, stored) != 0 || text != stored.PrimaryValue) kept = false;
    }
    return business_.SaveCavel() == 0 && kept;
}

}  // namespace cavel
