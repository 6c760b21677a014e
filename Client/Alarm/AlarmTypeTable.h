#pragma once
// The client's alarm type table (which types have their own filter box, which are shown at
// start, which sound each plays), read once and again whenever the settings were saved.
#include <vector>

#include "Common/Domain/LocalRecords.h"

class IBusiness;

class AlarmTypeTable {
public:
    // Reads the table anew; the result code of the read (0 success).
    int Load(IBusiness* business);

    // Read without error and not empty.
    bool Readable() const { return result_ == 0 && !rows_.empty(); }
    int Result() const { return result_; }
    const std::vector<ALARM_TYPE_INFO>& Rows() const { return rows_; }
    // The first row of the type, or null.
    const ALARM_TYPE_INFO* Find(int type) const;

private:
    int result_ = -1;
    std::vector<ALARM_TYPE_INFO> rows_;
};
