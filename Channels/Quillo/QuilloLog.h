#pragma once
// The library's logger "Quillo", made by CQuillo::Init; texts are GBK. Before Init nothing is
// written.
void QuilloLogInit();
void QuilloLog(int level, const char* text);
