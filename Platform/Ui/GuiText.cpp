/*
 * Converts between GBK and UTF-16, trying an exact conversion of the whole text first and a lossy
 * one only when that fails.
 */
#include "Platform/Ui/GuiText.h"

#include "Platform/Win/CodePage.h"

namespace kvui {

QString ToQString(const std::string& gbk) {
    std::u16string utf16;
    if (kvwin::AnsiToUtf16(gbk, utf16)) return QString::fromStdU16String(utf16);
    return QString::fromStdString(kvwin::AnsiToUtf8Lossy(gbk));
}

QString ToQString(const char* gbk) {
    return gbk == nullptr ? QString() : ToQString(std::string(gbk));
}

std::string FromQString(const QString& text) {
    std::string gbk;
    if (kvwin::Utf16ToAnsi(text.toStdU16String(), gbk)) return gbk;
    // One bad character fails the whole conversion, so the text is redone unit by unit and only
    // what cannot convert becomes '?'.
    gbk.clear();
    for (QChar c : text) {
        std::string one;
        if (kvwin::Utf16ToAnsi(std::u16string(1, c.unicode()), one))
            gbk += one;
        else
            gbk += '?';
    }
    return gbk;
}

}  // namespace kvui
