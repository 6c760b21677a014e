#pragma once
// The two rules by which a camera name matches a search keyword. Both take the keyword
// lower-cased and compare the name's first 128 bytes, lower-cased; a keyword longer than 64
// bytes matches nothing. Matches start at character boundaries only, so a byte pair that
// straddles two GBK characters never counts.
#include <string>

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
