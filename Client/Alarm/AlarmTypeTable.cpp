/*
 * Keeps the rows and result code of the last table read.
 */
#include "Client/Alarm/AlarmTypeTable.h"

#include "Business/IBusiness.h"

int AlarmTypeTable::Load(IBusiness* business) {
    rows_.clear();
    result_ = business ? business->ReadAlarmTypeInfo(rows_) : -1;
    return result_;
}

// The pointer lasts until the next Load, which clears the rows.
const ALARM_TYPE_INFO* AlarmTypeTable::Find(int type) const {
    for (const ALARM_TYPE_INFO& row : rows_) {
        if (row.nAlarmType == type) return &row;
    }
    return nullptr;
}
