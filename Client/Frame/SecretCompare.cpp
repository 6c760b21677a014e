#include "Client/Frame/SecretCompare.h"

#include <sodium.h>

namespace kvframe {

bool SamePassword(const std::string& typed, const std::string& stored) {
    // Equal-length digests hide the lengths too; the digests are compared in constant time.
    if (sodium_init() < 0) return false;
    unsigned char a[crypto_generichash_BYTES];
    unsigned char b[crypto_generichash_BYTES];
    crypto_generichash(a, sizeof a, reinterpret_cast<const unsigned char*>(typed.data()),
                       typed.size(), nullptr, 0);
    crypto_generichash(b, sizeof b, reinterpret_cast<const unsigned char*>(stored.data()),
                       stored.size(), nullptr, 0);
    const bool same = sodium_memcmp(a, b, sizeof a) == 0;
    sodium_memzero(a, sizeof a);
    sodium_memzero(b, sizeof b);
    return same;
}

}  // namespace kvframe
