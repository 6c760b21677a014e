/*
 * Matches a recorded call's leading arguments against scripted keys, comparing texts as strings
 * and numbers as long.
 */
#include "Business/tests/support/FakeCall.h"

namespace {

// any_cast needs the exact stored type, so a short argument, for instance, gives false.
bool AsLong(const std::any& value, long* number) {
    if (const auto* v = std::any_cast<int>(&value)) return *number = *v, true;
    if (const auto* v = std::any_cast<long>(&value)) return *number = *v, true;
    if (const auto* v = std::any_cast<bool>(&value)) return *number = *v, true;
    if (const auto* v = std::any_cast<unsigned int>(&value)) return *number = long(*v), true;
    if (const auto* v = std::any_cast<unsigned long>(&value)) return *number = long(*v), true;
    return false;
}

}  // namespace

bool FakeCall::StartsWith(const std::vector<FakeKey>& keys) const {
    // An empty key list passes and matches any call.
    if (keys.size() > Args.size()) return false;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (const auto* text = std::get_if<std::string>(&keys[i])) {
            // Null for an empty argument too, so a null text differs from "".
            const auto* arg = std::any_cast<std::string>(&Args[i]);
            if (arg == nullptr || *arg != *text) return false;
        } else {
            long number = 0;
            if (!AsLong(Args[i], &number) || number != std::get<long>(keys[i])) return false;
        }
    }
    return true;
}
