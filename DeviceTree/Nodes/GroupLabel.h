#pragma once
// Texts of the device trees: printf-style formatting into a bounded buffer, and the label of
// a group item with its online and total camera counts.
#include <string>

class CKvGroupNode;
class IBusiness;

// Output longer than 1023 bytes is cut there.
void FormatToString(std::string& out, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The online-camera setting holds "1" when the trees show online cameras only: the label is
// then the bare name.
bool OnlineCamerasOnly(IBusiness* business);
// "name(online/total)", or the name alone when onlineOnly.
std::string GroupLabel(CKvGroupNode& group, bool onlineOnly);
