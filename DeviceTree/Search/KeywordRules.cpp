/*
 * Matches double-byte camera names against a typed keyword, in which a Chinese character may stand
 * as itself or as letters. The position rule walks keyword and name in step from one starting
 * character; the substring rule seeks the keyword in the lower-cased name, its full letters or its
 * initials. Free functions test one name directly, while CKeywordIndex prepares names in Add and
 * finds starting places by initial, going back to the name's bytes where the initials leave the
 * answer open. Keywords must come in lower-cased, as LowerGbk returns them; names are lowered
 * here.
 */
#include "DeviceTree/Search/KeywordRules.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "DeviceTree/Search/LettersManager.h"

namespace {

bool IsLead(unsigned char byte) { return byte >= 0x80; }

unsigned char LowerAscii(unsigned char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + 32) : byte;
}

// The compared part of a name, read in place: its first 128 bytes, never half a character.
// Single bytes compare lower-cased; the bytes of double-byte characters as they are.
struct NameView {
    explicit NameView(const std::string& name)
        : bytes(reinterpret_cast<const unsigned char*>(name.data())),
          size(std::min(name.size(), kComparedNameBytes)) {}
    // Whether a character starts at i: i is in the name, and a lead has its trail.
    bool HasCharacter(size_t i) const { return i < size && (!IsLead(bytes[i]) || i + 1 < size); }

    // Points into the caller's string, which must outlive the view and stay unchanged. The index
    // moves both fields onto one name inside its shared text.
    const unsigned char* bytes;
    size_t size;
};

// kMatched means the keyword ended inside the entry, kFailed that not even the first letter fits,
// and kOn that the walk goes on with the next character.
enum class MatchStep { kMatched, kFailed, kOn };

// A Chinese character typed in letters: its whole entry, or a prefix of it that the next
// character's letters follow. A character without an entry takes no letters.
MatchStep EntryStep(const std::string* entry, const std::string& keyword, size_t& keyPos) {
    // With no entry, length and matched are both 0, so keyPos stays where it is and the name's
    // character is passed over.
    const size_t length = entry == nullptr ? 0 : entry->size();
    size_t matched = 0;
    while (matched < length) {
        if (keyPos + matched >= keyword.size()) return MatchStep::kMatched;
        if (keyword[keyPos + matched] != (*entry)[matched]) break;
        ++matched;
    }
    if (matched == 0 && length != 0) return MatchStep::kFailed;
    // A partly matched entry takes one letter, however many agreed. For the entries "zhong" and
    // "hua" with the keyword "zhua", z and h agree and u does not; taking only z leaves "hua" for
    // the second character, where taking both would leave "ua" and fail.
    keyPos += matched == length ? length : 1;
    return MatchStep::kOn;
}

bool MatchAt(const CLettersManager& letters, const NameView& name, size_t namePos,
             const std::string& keyword, size_t keyPos) {
    for (;;) {
        // Tested before the name's end, so that a keyword used up exactly with the name's last
        // character still matches.
        if (keyPos >= keyword.size()) return true;
        if (!name.HasCharacter(namePos)) return false;
        const auto key = static_cast<unsigned char>(keyword[keyPos]);
        const unsigned char byte = name.bytes[namePos];
        if (IsLead(key)) {
            // A keyword that ends in a lead without its trail fails here. Once key equals byte,
            // the name's byte is a lead as well, and HasCharacter has made sure that its trail can
            // be read.
            if (keyPos + 1 >= keyword.size() || key != byte ||
                static_cast<unsigned char>(keyword[keyPos + 1]) != name.bytes[namePos + 1])
                return false;
            keyPos += 2;
            namePos += 2;
            continue;
        }
        if (!IsLead(byte)) {
            if (key != LowerAscii(byte)) return false;
            ++keyPos;
            ++namePos;
            continue;
        }
        const MatchStep step = EntryStep(letters.Entry(byte, name.bytes[namePos + 1]), keyword, keyPos);
        if (step != MatchStep::kOn) return step == MatchStep::kMatched;
        namePos += 2;
    }
}

uint16_t CharacterCode(unsigned char lead, unsigned char trail) {
    return static_cast<uint16_t>(lead << 8 | trail);
}

bool Contains(const char* text, size_t size, const std::string& needle) {
    if (needle.size() > size) return false;
    for (size_t i = 0; i + needle.size() <= size;) {
        if (std::memcmp(text + i, needle.data(), needle.size()) == 0) return true;
        // Steps by whole characters, because a trail byte can have the value of an ASCII letter:
        // without this, the keyword "a" could be found in the second half of a Chinese character.
        i += IsLead(static_cast<unsigned char>(text[i])) ? 2 : 1;
    }
    return false;
}

}  // namespace

std::string LowerGbk(const std::string& text) {
    std::string lowered = text;
    for (size_t i = 0; i < lowered.size(); ++i) {
        const auto byte = static_cast<unsigned char>(lowered[i]);
        // The trail is skipped because it may lie between 'A' and 'Z', and adding 32 to it would
        // turn the character into another one.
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
    const NameView view(name);
    const auto first = static_cast<unsigned char>(keyword[0]);
    const auto second = keyword.size() > 1 ? static_cast<unsigned char>(keyword[1]) : 0;
    for (size_t pos = 0; view.HasCharacter(pos); pos += IsLead(view.bytes[pos]) ? 2 : 1) {
        const unsigned char byte = view.bytes[pos];
        if (IsLead(first)) {
            if (byte == first && view.bytes[pos + 1] == second &&
                MatchAt(letters, view, pos + 2, keyword, 2))
                return true;
            continue;
        }
        // The character's initial: the byte itself, or its entry's first letter.
        const unsigned char initial =
            IsLead(byte) ? letters.Initial(byte, view.bytes[pos + 1]) : LowerAscii(byte);
        // The initial only sorts out hopeless starts. MatchAt reads the keyword from its beginning
        // again, since the entry may take more than that one letter.
        if (initial == first && MatchAt(letters, view, pos, keyword, 0)) return true;
    }
    return false;
}

bool SubstringRuleMatches(const CLettersManager& letters, const std::string& keyword,
                          const std::string& name) {
    if (keyword.empty() || keyword.size() > kMaxKeywordBytes || name.empty()) return false;
    const NameView view(name);
    // Large enough without a check: the view is cut to kComparedNameBytes and the loop writes one
    // byte for each byte it reads.
    char lowered[kComparedNameBytes];
    size_t size = 0;
    for (size_t pos = 0; view.HasCharacter(pos); ++pos) {
        const unsigned char byte = view.bytes[pos];
        if (IsLead(byte)) {
            lowered[size++] = static_cast<char>(byte);
            lowered[size++] = static_cast<char>(view.bytes[++pos]);
        } else {
            lowered[size++] = static_cast<char>(LowerAscii(byte));
        }
    }
    // Tried first, so that the letters are worked out only for names this does not settle.
    if (Contains(lowered, size, keyword)) return true;
    std::string full, initials;
    letters.ToLetters(std::string(lowered, size), full, initials);
    return full.find(keyword) != std::string::npos || initials.find(keyword) != std::string::npos;
}

// Stores the name's lowered bytes and full letters in text_ and one byte for each character that
// has an initial in initials_. The four initialName_, initialOffset_, initialSecond_ and
// initialCharacter_ arrays grow in step with initials_, so one place k reads them all. The result
// is the index the other methods take.
size_t CKeywordIndex::Add(const std::string& name) {
    Slot slot;
    std::string lowered = LowerGbk(name.substr(0, kComparedNameBytes));
    const NameView view(lowered);
    lowered.resize(view.size);
    const auto place = static_cast<uint32_t>(slots_.size());
    slot.initials = static_cast<uint32_t>(initials_.size());
    for (size_t pos = 0; view.HasCharacter(pos); pos += IsLead(view.bytes[pos]) ? 2 : 1) {
        const unsigned char byte = view.bytes[pos];
        const std::string* entry =
            IsLead(byte) ? letters_.Entry(byte, view.bytes[pos + 1]) : nullptr;
        // Such a character leaves no place behind, only a jump in the offsets, by which
        // MatchInitials notices it.
        if (IsLead(byte) && entry == nullptr) continue;
        const char initial = entry == nullptr ? static_cast<char>(byte) : entry->front();
        // The place is taken before the initial is appended. Each list therefore rises by place,
        // and so by name, which the searches need to report a name once.
        byInitial_[static_cast<unsigned char>(initial)].push_back(
            static_cast<uint32_t>(initials_.size()));
        initials_ += initial;
        initialName_.push_back(place);
        // One byte is enough, as the name was cut to 128 bytes and the last offset is 127 at most.
        initialOffset_.push_back(static_cast<uint8_t>(pos));
        initialSecond_.push_back(
            entry != nullptr && entry->size() > 1 ? static_cast<uint8_t>((*entry)[1]) : 0);
        // Code 0 marks a single byte. A double-byte character cannot have it, since its lead is at
        // least 0x80.
        initialCharacter_.push_back(entry != nullptr ? CharacterCode(byte, view.bytes[pos + 1])
                                                     : 0);
    }
    slot.initialsSize = static_cast<uint32_t>(initials_.size()) - slot.initials;
    // The closing zero lets the place after a name's last initial be read: it gives 0 there and
    // not the next name's first letter. The other arrays take a filler to stay in step.
    initials_ += '\0';
    initialName_.push_back(place);
    initialOffset_.push_back(0);
    initialSecond_.push_back(0);
    initialCharacter_.push_back(0);
    std::string full, initials;
    letters_.ToLetters(lowered, full, initials);
    slot.lowered = static_cast<uint32_t>(text_.size());
    slot.loweredSize = static_cast<uint32_t>(lowered.size());
    text_ += lowered;
    slot.full = static_cast<uint32_t>(text_.size());
    slot.fullSize = static_cast<uint32_t>(full.size());
    text_ += full;
    slots_.push_back(slot);
    return place;
}

// The position rule read from the prepared initials, which hold each character's code: the
// name's own bytes are not read while the initials are its characters one after another.
// Unsure where a character without letters lies on the way.
int CKeywordIndex::MatchInitials(const Slot& slot, size_t k, size_t namePos,
                                 const std::string& keyword, size_t keyPos) const {
    // The answer is 1 for a match, 0 for none and -1 for unsure. On entry k and namePos must stand
    // for the same character, or for the one just after a character already matched.
    const size_t end = slot.initials + slot.initialsSize;
    for (;; ++k) {
        if (keyPos >= keyword.size()) return 1;
        // Initials used up before the name's end mean that characters without letters remain. The
        // keyword may still name one of them, so only at the very end is this a plain no.
        if (k == end) return namePos >= slot.loweredSize ? 0 : -1;
        // For an "a", a character without letters and a "b", the offsets are 0 and 3. After "a"
        // the walk expects 1 and finds 3, so the bytes themselves must decide.
        if (initialOffset_[k] != namePos) return -1;
        const uint16_t character = initialCharacter_[k];
        const auto key = static_cast<unsigned char>(keyword[keyPos]);
        if (IsLead(key)) {
            if (keyPos + 1 >= keyword.size() ||
                character != CharacterCode(key, static_cast<unsigned char>(keyword[keyPos + 1])))
                return 0;
            keyPos += 2;
            namePos += 2;
            continue;
        }
        if (character == 0) {
            // No lowering is needed, because Add took this initial from the lowered name.
            if (key != static_cast<unsigned char>(initials_[k])) return 0;
            ++keyPos;
            ++namePos;
            continue;
        }
        // The code is split back into its two bytes: 0xD6D0 gives lead 0xD6 and trail 0xD0.
        const MatchStep step = EntryStep(letters_.Entry(static_cast<unsigned char>(character >> 8),
                                                   static_cast<unsigned char>(character & 0xff)),
                                    keyword, keyPos);
        if (step != MatchStep::kOn) return step == MatchStep::kMatched ? 1 : 0;
        namePos += 2;
    }
}

bool CKeywordIndex::MatchesFrom(const Slot& slot, size_t k, size_t namePos,
                                const std::string& keyword, size_t keyPos) const {
    const int matched = MatchInitials(slot, k, namePos, keyword, keyPos);
    if (matched >= 0) return matched == 1;
    // Only an unsure answer comes here. The walk starts again from the same positions, as
    // MatchInitials moved its own copies, and the view is shifted from the shared text onto this
    // name's bytes.
    NameView view(text_);
    view.bytes += slot.lowered;
    view.size = slot.loweredSize;
    return MatchAt(letters_, view, namePos, keyword, keyPos);
}

bool CKeywordIndex::PositionRuleMatches(size_t index, const std::string& keyword) const {
    // The index must be one that Add returned; it is not checked.
    const Slot& slot = slots_[index];
    if (slot.loweredSize == 0 || keyword.empty() || keyword.size() > kMaxKeywordBytes) return false;
    const auto first = static_cast<unsigned char>(keyword[0]);
    const auto second = keyword.size() > 1 ? static_cast<unsigned char>(keyword[1]) : 0;
    // A keyword that starts with a character is sought among the initials of its letters.
    const unsigned char initial = !IsLead(first) ? first
                                  : second == 0  ? 0
                                                 : letters_.Initial(first, second);
    // Without an initial there is nothing to look up in initials_, so the name's bytes are
    // searched.
    if (initial == 0) return CharacterRuleMatches(slot, keyword);
    const char* begin = initials_.data() + slot.initials;
    const char* end = begin + slot.initialsSize;
    // Each hit is a possible start, and a failed one leads on to the next. After a hit on the last
    // initial the remaining length is 0, and memchr returns null.
    for (const char* at = static_cast<const char*>(std::memchr(begin, initial, end - begin));
         at != nullptr; at = static_cast<const char*>(std::memchr(at + 1, initial, end - at - 1))) {
        const size_t k = static_cast<size_t>(at - initials_.data());
        if (!IsLead(first)) {
            // A keyword starting with a letter is walked from this very place. One starting with a
            // character must first agree in code, since many characters share an initial, and then
            // goes on behind it: next place, two bytes further, keyword position 2.
            if (MatchesFrom(slot, k, initialOffset_[k], keyword, 0)) return true;
        } else if (initialCharacter_[k] == CharacterCode(first, second) &&
                   MatchesFrom(slot, k + 1, initialOffset_[k] + 2u, keyword, 2)) {
            return true;
        }
    }
    return false;
}

// A keyword that starts with a Chinese character: the name's own characters, read in place.
bool CKeywordIndex::CharacterRuleMatches(const Slot& slot, const std::string& keyword) const {
    NameView view(text_);
    view.bytes += slot.lowered;
    view.size = slot.loweredSize;
    const auto first = static_cast<unsigned char>(keyword[0]);
    const auto second = keyword.size() > 1 ? static_cast<unsigned char>(keyword[1]) : 0;
    for (size_t pos = 0; view.HasCharacter(pos); pos += IsLead(view.bytes[pos]) ? 2 : 1) {
        if (view.bytes[pos] == first && view.bytes[pos + 1] == second &&
            MatchAt(letters_, view, pos + 2, keyword, 2))
            return true;
    }
    return false;
}

// A keyword that starts with a Chinese character: the names holding that character are among
// those with its initial, found as the letters are; a character without letters is looked
// for in every name.
void CKeywordIndex::FindByCharacter(const std::string& keyword, unsigned char first,
                                    unsigned char second, std::vector<size_t>& found) const {
    const unsigned char initial = second == 0 ? 0 : letters_.Initial(first, second);
    if (initial == 0) {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].loweredSize != 0 && CharacterRuleMatches(slots_[i], keyword))
                found.push_back(i);
        return;
    }
    const uint16_t character = CharacterCode(first, second);
    // When the keyword is just this one character, an equal code is already the whole match.
    const bool alone = keyword.size() == 2;
    for (const uint32_t k : byInitial_[initial]) {
        if (initialCharacter_[k] != character) continue;
        const uint32_t name = initialName_[k];
        // A name's places lie together in the list, so comparing with the last name found is
        // enough to keep duplicates out.
        if (!found.empty() && found.back() == name) continue;
        if (alone) {
            found.push_back(name);
            continue;
        }
        if (MatchesFrom(slots_[name], k + 1, initialOffset_[k] + 2u, keyword, 2))
            found.push_back(name);
    }
}

std::vector<size_t> CKeywordIndex::FindByPositionRule(const std::string& keyword) const {
    std::vector<size_t> found;
    FindByPositionRule(keyword, found);
    return found;
}

// Tells how much a position search would go through without running it. It counts places and not
// names, so a name holding the letter twice counts twice; where there is no initial to look up,
// the size of the whole initials store stands in.
size_t CKeywordIndex::CandidateCount(const std::string& keyword) const {
    if (keyword.empty() || keyword.size() > kMaxKeywordBytes) return 0;
    const auto first = static_cast<unsigned char>(keyword[0]);
    if (!IsLead(first)) return byInitial_[first].size();
    const unsigned char initial =
        keyword.size() < 2 ? 0 : letters_.Initial(first, static_cast<unsigned char>(keyword[1]));
    return initial == 0 ? initials_.size() : byInitial_[initial].size();
}

void CKeywordIndex::FindByPositionRule(const std::string& keyword,
                                       std::vector<size_t>& found) const {
    // Emptied before the keyword is checked, so a refused keyword leaves no old results. The
    // vector keeps its capacity, which helps a caller that passes the same one again.
    found.clear();
    if (keyword.empty() || keyword.size() > kMaxKeywordBytes) return;
    const auto first = static_cast<unsigned char>(keyword[0]);
    const auto second = keyword.size() > 1 ? static_cast<unsigned char>(keyword[1]) : 0;
    if (IsLead(first)) return FindByCharacter(keyword, first, second, found);
    const bool filter = second != 0 && !IsLead(second);
    // Every name with the letter as an initial matches the letter alone.
    const bool alone = keyword.size() == 1;
    for (const uint32_t k : byInitial_[first]) {
        // The second letter must either continue this entry or begin the next character that has
        // letters. For "sh", the entry "shi" passes by its second letter and "si" before "hua" by
        // the next initial, while "san" before "men" is skipped without a walk.
        if (filter && initialSecond_[k] != second &&
            static_cast<unsigned char>(initials_[k + 1]) != second)
            continue;
        const uint32_t name = initialName_[k];
        // Only a name that has matched is skipped; one that failed at an earlier place is tried
        // again at this one.
        if (!found.empty() && found.back() == name) continue;
        if (alone || MatchesFrom(slots_[name], k, initialOffset_[k], keyword, 0))
            found.push_back(name);
    }
}

bool CKeywordIndex::SubstringRuleMatches(size_t index, const std::string& keyword) const {
    const Slot& slot = slots_[index];
    if (keyword.empty() || keyword.size() > kMaxKeywordBytes || slot.loweredSize == 0) return false;
    // The views copy nothing and end with this name's part of the shared text, so a hit cannot run
    // over into the next name.
    const std::string_view full(text_.data() + slot.full, slot.fullSize);
    const std::string_view initials(initials_.data() + slot.initials, slot.initialsSize);
    // The lowered name needs the search by whole characters, while the prepared letters are
    // searched byte by byte.
    return Contains(text_.data() + slot.lowered, slot.loweredSize, keyword) ||
           full.find(keyword) != std::string_view::npos ||
           initials.find(keyword) != std::string_view::npos;
}
