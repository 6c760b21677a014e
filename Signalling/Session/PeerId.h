#pragma once
// What kind of peer registers with us, read from its identifier: a 20-character device
// identifier by its type code (characters 11 to 13), or "kind:identifier,rest".
#include <string>

namespace SOKEL_LIB {

constexpr int kUnknownPeerKind = -1;
constexpr std::size_t kMaxPeerKindText = 9;
constexpr std::size_t kMaxPeerIdentifier = 40;

// The peer kind, -1 when unknown (also for a kind text longer than 9 characters).
int ClassifyPeerID(std::string peerId);
// The identifier a peer of the second form stands for: the text between the first ":" and
// the next "," (or the end), at most 40 characters; the whole text for the first form.
std::string PeerIdentifier(const std::string& peerId);
// Decimal as the platform writes it: blanks skipped, a sign, digits up to the first other
// character; 0 without digits.
int LenientDecimal(const std::string& text);

}  // namespace SOKEL_LIB
