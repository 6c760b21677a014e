#pragma once
// The transmitter's process-wide logs: the logger "AvTransLayer" and the trace log
// "ScopeTrace". Before the first OpenAvTransLogs nothing is written.
void OpenAvTransLogs();
void CloseAvTransTrace();
// GBK text, levels 1 to 4.
void AvTransLog(int level, const char* text);
