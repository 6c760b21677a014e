#pragma once
// Window texts are GBK in window code and UTF-16 in Qt; they meet here and nowhere else.
#include <QString>
#include <string>

namespace kvui {

// Bytes that are not GBK show as '?' rather than vanish.
QString ToQString(const std::string& gbk);
QString ToQString(const char* gbk);
// Characters without a GBK form become '?'.
std::string FromQString(const QString& text);

}  // namespace kvui
