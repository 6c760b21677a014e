#pragma once
// The library's logger "Tessel", made by CTessel::Init; texts are GBK. Before Init nothing
// is written.
void TesselLogInit();
void TesselLog(int level, const char* text);
