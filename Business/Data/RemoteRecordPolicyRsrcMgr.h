#pragma once
// Recording policies by policy id. The platform offers no policy catalogue, so nothing hands
// this cache an answer in this system; it keeps the frame and its events all the same.
#include <string>
#include <vector>

#include "Business/Data/RsrcListCache.h"
#include "Business/IBusiness.h"
#include "Common/Domain/CopyText.h"
#include "Common/Domain/RecordingRecords.h"

class RemoteRecordPolicyRsrcMgr : public RsrcListCache<KvDOMAIN::RecordPolicy> {
public:
    RemoteRecordPolicyRsrcMgr()
        : RsrcListCache(&KeyOf,
                        {UpdateData::kRecordPolicies, UpdateData::kRecordPolicyAdded,
                         UpdateData::kRecordPolicyChanged},
                        "PlugInProcThread exit!") {}

    // Adds or overwrites one policy; no event.
    bool UpdateRecordPolicy(const KvDOMAIN::RecordPolicy& policy) {
        Update(policy);
        return true;
    }

    // Stores a copy of policy under each id (cut to the id field); no event.
    bool SetRecordPolicyForIds(const std::vector<std::string>& ids, KvDOMAIN::RecordPolicy policy) {
        for (const std::string& id : ids) {
            CopyText(policy.RecordPolicyID, id);
            Update(policy);
        }
        return true;
    }

private:
    static RecordKey KeyOf(const KvDOMAIN::RecordPolicy& p) {
        return {TextOf(p.RecordPolicyID), {}};
    }
};
