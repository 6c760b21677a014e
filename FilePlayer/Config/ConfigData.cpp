/*
 * Carries the player's settings and play list between memory and an XML file. Loading scans the
 * tags by hand and gives the root's children one at a time to TinyXML; ReadElement then sorts them
 * by the names of their attributes, not by their tags. Saving builds a whole document and swaps it
 * in with a rename. Strings are GBK in memory and UTF-8 in the file, so each one passes through
 * ReadValue or WriteValue. An attribute renamed on one side must be renamed on the other.
 */
#include "FilePlayer/Config/ConfigData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/Win/CodePage.h"
#include "Platform/Win/DebugOutput.h"

namespace {

// A value as the program holds it (GBK): UTF-8 as written now, else the code page that older
// files were written in under the same declaration.
std::string ReadValue(const char* value) {
    const std::string raw = value != nullptr ? value : "";
    std::string gbk;
    if (kvwin::Utf8ToAnsi(raw, gbk)) return gbk;
    return raw;
}

// The lossy conversion is used only when the exact one fails, so that one odd character does not
// keep the rest from being saved.
std::string WriteValue(const std::string& gbk) {
    std::string utf8;
    if (kvwin::AnsiToUtf8(gbk, utf8)) return utf8;
    return kvwin::AnsiToUtf8Lossy(gbk);
}

bool IsItemAttribute(const char* name) {
    return std::strcmp(name, "FileName") == 0 || std::strcmp(name, "FilePath") == 0 ||
           std::strcmp(name, "FileSize") == 0;
}

// Names it does not know are passed over, and a setting that is absent keeps the value s came
// with.
void ReadSetting(const char* name, const std::string& value, ConfigSettings& s) {
    if (std::strcmp(name, "PicDir") == 0) {
        s.picDir = value;
    } else if (std::strcmp(name, "PicFormat") == 0) {
        s.picFormat = value;
    } else if (std::strcmp(name, "PicSpan") == 0) {
        s.picSpan = BoundedNumber(value, kPicSpanMin, kPicSpanMax);
    } else if (std::strcmp(name, "PicMax") == 0) {
        s.picMax = BoundedNumber(value, kPicMaxMin, kPicMaxMax);
    } else if (std::strcmp(name, "WndTop") == 0) {
        s.wndTop = std::atol(value.c_str());
        // Tells a value that was read from the default. Text without a number reads as 0, which
        // counts as on top.
        s.wndTopRead = true;
    }
}

// One child of the root: a settings element, a play-list item, or neither (no attributes).
void ReadElement(const TiXmlElement& e, ConfigSettings& settings, PlayList& list) {
    PlayItem item;
    bool isSetting = false;
    bool isItem = false;
    for (const TiXmlAttribute* a = e.FirstAttribute(); a != nullptr; a = a->Next()) {
        const std::string value = ReadValue(a->Value());
        if (std::strcmp(a->Name(), "FileName") == 0) {
            item.name = value;
        } else if (std::strcmp(a->Name(), "FilePath") == 0) {
            item.path = value;
        } else if (std::strcmp(a->Name(), "FileSize") == 0) {
            item.size = static_cast<float>(std::atoll(value.c_str()));
        } else {
            ReadSetting(a->Name(), value, settings);
        }
        if (IsItemAttribute(a->Name()))
            isItem = true;
        else
            isSetting = true;
    }
    // One attribute that is not an item's, even an unknown one, keeps the element out of the play
    // list. Settings found in such an element have already been applied.
    if (isItem && !isSetting) list.push_back(item);
}

// The text between from and the end of the construct that closes with end; npos when cut.
size_t SkipPast(const std::string& text, size_t from, const char* end) {
    const size_t at = text.find(end, from);
    return at == std::string::npos ? at : at + std::strlen(end);
}

// The position after the '>' of the tag that starts at from, quotes respected; npos when cut.
size_t TagEnd(const std::string& text, size_t from) {
    // In <a b="x>y"> the first '>' lies inside quotes and is passed over; the result is the
    // position after the second.
    char quote = 0;
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return std::string::npos;
}

// from points behind "<" or "</". The name ends at white space, '/' or '>', so "</vector >" gives
// "vector".
std::string TagName(const std::string& tag, size_t from) {
    size_t end = from;
    while (end < tag.size() && std::strchr(" \t\r\n/>", tag[end]) == nullptr) ++end;
    return tag.substr(from, end - from);
}

// Walks the tags of the file in one pass. TinyXML reads each of the root's children from its
// own start tag alone: a whole document nested thousands deep costs it time that grows with
// the square of the depth, and a document cut anywhere gives it nothing at all.
bool ReadOwnElements(const std::string& text, ConfigSettings& settings, PlayList& list) {
    // The names of the elements now open, outermost first. A size of 1 means that only the root is
    // open, so the next start tag is one of its children.
    std::vector<std::string> open;
    bool rootSeen = false;
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos) {
        if (text.compare(at, 2, "<?") == 0) {
            at = SkipPast(text, at, "?>");
        } else if (text.compare(at, 4, "<!--") == 0) {
            at = SkipPast(text, at, "-->");
        } else if (text.compare(at, 9, "<![CDATA[") == 0) {
            at = SkipPast(text, at, "]]>");
        } else if (text.compare(at, 2, "<!") == 0 || text.compare(at, 2, "</") == 0) {
            const bool closing = text[at + 1] == '/';
            const size_t end = TagEnd(text, at);
            if (closing && end != std::string::npos) {
                // A closing tag must match the innermost open element. What was read up to a
                // mismatch stays in settings and list.
                if (open.empty() || TagName(text, at + 2) != open.back()) return false;
                open.pop_back();
                // The root has closed, so the reading ends here and text behind it is not looked
                // at.
                if (open.empty()) return true;
            }
            at = end;
        } else {
            const size_t end = TagEnd(text, at);
            if (end == std::string::npos) return false;
            const std::string name = TagName(text, at + 1);
            // end lies one past the '>', so end - 2 is the character before it: the '/' of "<a/>".
            const bool empty = text[end - 2] == '/';
            if (name.empty() || (rootSeen && open.empty())) return false;
            if (open.size() == 1) {
                std::string tag = text.substr(at, end - at);
                // Makes the start tag a document of its own: <vector FileName="a"> becomes <vector
                // FileName="a"/>, which TinyXML can parse without the closing tag.
                if (!empty) tag.insert(tag.size() - 1, "/");
                TiXmlDocument element;
                element.Parse(tag.c_str(), nullptr, TIXML_ENCODING_LEGACY);
                if (element.Error() || element.RootElement() == nullptr) return false;
                ReadElement(*element.RootElement(), settings, list);
            }
            rootSeen = true;
            if (!empty) open.push_back(name);
            if (open.empty()) return true;  // an empty root
            at = end;
        }
        // A comment, declaration or tag that is cut off has no end to go on from, so the file
        // counts as damaged.
        if (at == std::string::npos) return false;
    }
    return false;
}

// Names the element after its attribute, as in <PicMax PicMax="100"/>; ReadSetting goes by the
// attribute. The caller links the new element into a document, which then owns and deletes it.
TiXmlElement* Setting(const char* name, const std::string& value) {
    auto* e = new TiXmlElement(name);
    e->SetAttribute(name, WriteValue(value).c_str());
    return e;
}

std::string Decimal(long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld", value);
    return text;
}

// The temporary file lies in the same folder, because rename can replace a file in one step only
// within one file system. Until that step the old file is untouched.
bool WriteAtomically(const std::string& file, const std::string& text) {
    std::string temp = file + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so the loop goes on from done. An error leaves
        // done short, which the check below turns into a failure.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // mkstemp creates the file for its owner alone, hence the fchmod. fsync puts the data on disk
    // before the rename, so that a crash cannot leave the new name on an unfinished file.
    const bool written = done == text.size() && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // close comes first in the condition so that the descriptor is released whether or not the
    // writing succeeded.
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

long BoundedNumber(const std::string& text, long lo, long hi) {
    errno = 0;
    // strtol holds a number too long for a long at its end, with ERANGE.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // For a range of 1 to 3600, "5000" gives 3600, "12x" gives 12, and "abc" reads as 0 and gives
    // 1.
    return std::clamp(value, lo, hi);
}

ConfigLoad LoadConfigData(const std::string& file, ConfigSettings& settings, PlayList& list) {
    std::string text;
    ConfigLoad how = ReadConfigFile(file, text);
    // The elements are parsed only when the file was read, so a missing file leaves settings and
    // list unchanged.
    if (how == ConfigLoad::kLoaded && !ReadOwnElements(text, settings, list))
        how = ConfigLoad::kDamaged;
    if (how != ConfigLoad::kLoaded) OutputDebugStringA("Load  config Err.");
    return how;
}

std::string KeepDamagedAside(const std::string& file, time_t when) {
    struct tm local {};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
    // Tries the plain time stamp first, then "-1" to "-99" when files of the same second exist.
    for (int n = 0; n < 100; ++n) {
        std::string aside = file + ".damaged-" + stamp;
        if (n > 0) aside += "-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        // Only a name already taken is worth another try; other errors would come back with every
        // name.
        if (errno != EEXIST) break;
    }
    return std::string();
}

bool SaveConfigData(const std::string& file, const ConfigSettings& settings,
                    const PlayList& items) {
    const PlayList list = items;
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", "yes"));
    auto* root = new TiXmlElement("Configuration");
    doc.LinkEndChild(root);
    root->LinkEndChild(Setting("PicDir", settings.picDir));
    root->LinkEndChild(Setting("PicFormat", settings.picFormat));
    root->LinkEndChild(Setting("PicSpan", Decimal(settings.picSpan)));
    root->LinkEndChild(Setting("PicMax", Decimal(settings.picMax)));
    root->LinkEndChild(Setting("WndTop", Decimal(settings.wndTop)));
    for (const PlayItem& item : list) {
        auto* e = new TiXmlElement("vector");
        e->SetAttribute("FileName", WriteValue(item.name).c_str());
        e->SetAttribute("FilePath", WriteValue(item.path).c_str());
        char size[32];
        // The size is held as a float and written as a whole number, the form ReadElement reads
        // back: 1536.0 becomes "1536".
        std::snprintf(size, sizeof size, "%lld", static_cast<long long>(item.size));
        e->SetAttribute("FileSize", size);
        root->LinkEndChild(e);
    }
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return WriteAtomically(file, printer.Str());
}
