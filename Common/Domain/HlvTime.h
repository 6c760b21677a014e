#pragma once
// Calendar time of the exported interfaces; every conversion reads it as UTC.
namespace HLV_DATA_TYPE {

struct HLV_TIME {
    int year = 0;    // full year, e.g. 2015
    int month = 0;   // 1-12
    int day = 0;     // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int reserved = 0;  // written 0 by UtcToHlvTime; read by no conversion
};

}  // namespace HLV_DATA_TYPE
