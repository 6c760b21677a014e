/*
 * Compares targets as exact text, with an empty string on either side matching anything.
 */
#include "Testing/Platform/RecordSearchTarget.h"

namespace kvtest {

bool RecordSearchTargetMatches(const std::string& searched, const std::string& recordTarget) {
    return searched.empty() || recordTarget.empty() || searched == recordTarget;
}

}  // namespace kvtest
