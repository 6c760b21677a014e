#pragma once
// The two rules by which a camera name matches a search keyword. Both take the keyword
// lower-cased and compare the name's first 128 bytes, lower-cased; a keyword longer than 64
// bytes matches nothing. Matches start at character boundaries only, so a byte pair that
// straddles two GBK characters never counts.
#include <cstdint>
#include <string>
#include <vector>

class CLettersManager;

constexpr size_t kMaxKeywordBytes = 64;
constexpr size_t kComparedNameBytes = 128;

// Lower-cases the ASCII letters of a GBK text, leaving the bytes of double-byte characters.
std::string LowerGbk(const std::string& text);

// The device panel's rule: from a character of the name, each Chinese character may be typed
// as itself, as its whole letters entry, or as a prefix of it when the next keyword letter
// starts the next character; other bytes must be typed as they are.
bool PositionRuleMatches(const CLettersManager& letters, const std::string& keyword,
                         const std::string& name);
// The choosers' rule: the name, its full letters or its initials contain the keyword.
bool SubstringRuleMatches(const CLettersManager& letters, const std::string& keyword,
                          const std::string& name);

// The same two rules over names prepared once, as a panel's search walks them at every
// keystroke: each name keeps its lower-cased bytes, its initials with the place of each, and
// its full letters, all in flat buffers, so a search looks up no character and the position
// rule reads its candidates from the list of initials equal to the keyword's first letter.
class CKeywordIndex {
public:
    explicit CKeywordIndex(const CLettersManager& letters) : letters_(letters) {}

    // Returns the name's place in the index.
    size_t Add(const std::string& name);
    size_t Size() const { return slots_.size(); }
    bool PositionRuleMatches(size_t index, const std::string& keyword) const;
    bool SubstringRuleMatches(size_t index, const std::string& keyword) const;
    // The places of every name the position rule matches, in ascending order; into found, whose
    // room a search per keystroke keeps.
    void FindByPositionRule(const std::string& keyword, std::vector<size_t>& found) const;
    std::vector<size_t> FindByPositionRule(const std::string& keyword) const;
    // How many initials FindByPositionRule reads for the keyword.
    size_t CandidateCount(const std::string& keyword) const;

private:
    struct Slot {
        uint32_t lowered = 0;  // in text_: the compared part, lower-cased
        uint32_t loweredSize = 0;
        uint32_t full = 0;  // in text_: the full letters
        uint32_t fullSize = 0;
        uint32_t initials = 0;  // in initials_
        uint32_t initialsSize = 0;
    };
    // From initial k, at byte namePos of the name, with the keyword read up to keyPos.
    bool MatchesFrom(const Slot& slot, size_t k, size_t namePos, const std::string& keyword,
                     size_t keyPos) const;
    // 1 matched, 0 not, -1 when only the name's bytes can tell.
    int MatchInitials(const Slot& slot, size_t k, size_t namePos, const std::string& keyword,
                      size_t keyPos) const;
    bool CharacterRuleMatches(const Slot& slot, const std::string& keyword) const;
    void FindByCharacter(const std::string& keyword, unsigned char first, unsigned char second,
                         std::vector<size_t>& found) const;

    const CLettersManager& letters_;
    std::vector<Slot> slots_;
    std::string text_;
    // Every name's initials, each name's ended by a zero byte, with the name and the byte place
    // in its lowered text of each initial.
    std::string initials_;
    std::vector<uint32_t> initialName_;
    std::vector<uint8_t> initialOffset_;
    // The second letter of each initial's entry (0 for none): a keyword's second letter must be
    // it or the next initial, which rules out most candidates without a match.
    std::vector<uint8_t> initialSecond_;
    // The double-byte character of each initial (0 for a single byte): a keyword that starts
    // with a character keeps its candidates without reading their names.
    std::vector<uint16_t> initialCharacter_;
    // By initial byte, the places in initials_ that hold it, ascending: a keyword's candidates
    // are read from its first letter's list, not sought through every initial.
    std::vector<std::vector<uint32_t>> byInitial_ = std::vector<std::vector<uint32_t>>(256);
};
