/*
 * Compares recording policies by value, going from the policy through its items down to their
 * spans, so the order of elements counts at both levels.
 */
#include "Common/Domain/RecordingRecords.h"

#include <functional>
#include <tuple>

#include "Common/Domain/CopyText.h"

namespace KvDOMAIN {

bool operator==(const RecordPolicySpan& a, const RecordPolicySpan& b) {
    return a.Begin == b.Begin && a.End == b.End;
}

bool operator==(const RecordPolicyItem& a, const RecordPolicyItem& b) {
    return a.ItemValue == b.ItemValue && a.Spans == b.Spans;
}

bool operator==(const RecordPolicy& a, const RecordPolicy& b) {
    const auto fields = [](const RecordPolicy& p) {
        // std::cref makes the tuple refer to Items, so the comparison copies no vector.
        return std::make_tuple(TextOf(p.RecordPolicyID), p.Value1, p.Flag1, p.Flag2,
                               std::cref(p.Items), p.Value2, p.Value3, p.Flag3, p.Flag4);
    };
    return fields(a) == fields(b);
}

}  // namespace KvDOMAIN
