#pragma once
// A still picture of a port written in the format its name gives: the player library writes
// only BMP, whatever the extension, so any other format is written by Qt's image writer from
// the library's picture.
#include <string>

// True when the picture stands complete at the GBK path; nothing is left there otherwise.
bool WritePictureFile(int port, const std::string& path, const std::string& format);
