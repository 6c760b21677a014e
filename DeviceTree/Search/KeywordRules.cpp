#include "DeviceTree/Search/KeywordRules.h"

#include <cstring>

#include "DeviceTree/Search/LettersManager.h"

namespace {

bool IsLead(unsigned char byte) { return byte >= 0x80; }

// The compared part of a name, lower-cased, on the stack: searches run over many names.
struct ComparedName {
    explicit ComparedName(const std::string& name) {
        size_t i = 0;
        while (i < name.size() && i < kComparedNameBytes) {
            const auto byte = static_cast<unsigned char>(name[i]);
            if (IsLead(byte)) {
                if (i + 1 >= name.size() || i + 1 >= kComparedNameBytes) break;
                text[i] = name[i];
                text[i + 1] = name[i + 1];
                i += 2;
            } else {
                text[i] = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
                ++i;
            }
        }
        size = i;
    }
    unsigned char At(size_t i) const { return static_cast<unsigned char>(text[i]); }

    char text[kComparedNameBytes];
    size_t size = 0;
};

bool MatchAt(const CLettersManager& letters, const ComparedName& name, size_t namePos,
             const std::string& keyword, size_t keyPos) {
    for (;;) {
        if (keyPos >= keyword.size()) return true;
        if (namePos >= name.size) return false;
        const auto key = static_cast<unsigned char>(keyword[keyPos]);
        const unsigned char byte = name.At(namePos);
        if (IsLead(key)) {
            if (keyPos + 1 >= keyword.size() || namePos + 1 >= name.size) return false;
            if (key != byte || keyword[keyPos + 1] != name.text[namePos + 1]) return false;
            keyPos += 2;
            namePos += 2;
            continue;
        }
        if (!IsLead(byte)) {
            if (key != byte) return false;
            ++keyPos;
            ++namePos;
            continue;
        }
        // A Chinese character typed in letters: its whole entry, or a prefix of it that the
        // next character's letters follow.
        const std::string* entry = letters.Entry(byte, name.At(namePos + 1));
        const size_t length = entry == nullptr ? 0 : entry->size();
        size_t matched = 0;
        while (matched < length) {
            if (keyPos + matched >= keyword.size()) return true;
            if (keyword[keyPos + matched] != (*entry)[matched]) break;
            ++matched;
        }
        if (matched == 0 && length != 0) return false;
        keyPos += matched == length ? length : 1;
        namePos += 2;
    }
}

// The initial a character of the name gives: the byte itself, or its entry's first letter.
int InitialAt(const CLettersManager& letters, const ComparedName& name, size_t pos) {
    const unsigned char byte = name.At(pos);
    if (!IsLead(byte)) return byte;
    const std::string* entry = letters.Entry(byte, name.At(pos + 1));
    return entry == nullptr ? -1 : static_cast<unsigned char>(entry->front());
}

bool Contains(const char* text, size_t size, const std::string& needle) {
    if (needle.size() > size) return false;
    for (size_t i = 0; i + needle.size() <= size;) {
        if (std::memcmp(text + i, needle.data(), needle.size()) == 0) return true;
        i += IsLead(static_cast<unsigned char>(text[i])) ? 2 : 1;
    }
    return false;
}

}  // namespace

std::string LowerGbk(const std::string& text) {
    std::string lowered = text;
    for (size_t i = 0; i < lowered.size(); ++i) {
        const auto byte = static_cast<unsigned char>(lowered[i]);
        if (IsLead(byte))
            ++i;
        else if (byte >= 'A' && byte <= 'Z')
            lowered[i] = static_cast<char>(byte + 32);
    }
    return lowered;
}

bool PositionRuleMatches(const CLettersManager& letters, const std::string& keyword,
                         const std::string& name) {
    if (name.empty() || keyword.empty() || keyword.size() > kMaxKeywordBytes) return false;
    const ComparedName compared(name);
    const auto first = static_cast<unsigned char>(keyword[0]);
    for (size_t pos = 0; pos < compared.size; pos += IsLead(compared.At(pos)) ? 2 : 1) {
        if (IsLead(first)) {
            if (keyword.size() < 2 || compared.At(pos) != first ||
                compared.text[pos + 1] != keyword[1])
                continue;
            if (MatchAt(letters, compared, pos + 2, keyword, 2)) return true;
        } else if (InitialAt(letters, compared, pos) == first &&
                   MatchAt(letters, compared, pos, keyword, 0)) {
            return true;
        }
    }
    return false;
}

bool SubstringRuleMatches(const CLettersManager& letters, const std::string& keyword,
                          const std::string& name) {
    if (keyword.empty() || keyword.size() > kMaxKeywordBytes || name.empty()) return false;
    const ComparedName compared(name);
    if (Contains(compared.text, compared.size, keyword)) return true;
    std::string full, initials;
    letters.ToLetters(std::string(compared.text, compared.size), full, initials);
    return full.find(keyword) != std::string::npos || initials.find(keyword) != std::string::npos;
}
