/*
 * Looks up and changes single keys of small INI files, reading the whole file anew on each call
 * and keeping nothing in between. Lookups take the first matching key of the section and otherwise
 * the caller's default. A write edits the list of lines in memory, carries the other lines over,
 * and puts the result in place through a temporary file beside the target.
 */
#include "Client/Update/ProfileIni.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace kvupdate {
namespace {

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t begin = text.find_first_not_of(blanks);
    if (begin == std::string::npos) return std::string();
    const size_t end = text.find_last_not_of(blanks);
    return text.substr(begin, end - begin + 1);
}

// Only a regular file is read, so a folder or a pipe counts as unreadable. Lines are split at '\n'
// alone: the '\r' of a CRLF file stays on the line, is dropped by Trim when parsing, and goes back
// out with an untouched line.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (static_cast<size_t>(info.st_size) > kMaxProfileBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return true;
}

// "[name]" gives name; anything else is no section line.
bool SectionName(const std::string& line, std::string& name) {
    const std::string t = Trim(line);
    // The size test comes first because front() and back() need a non-empty text, and blank lines
    // reach this point.
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    name = Trim(t.substr(1, t.size() - 2));
    return true;
}

// Splits at the first '=', so a value may hold more of them: "a = b=c" gives the key a and the
// value b=c. Lines with an empty key or one starting with ';' are refused, although key and value
// are already overwritten by then.
bool KeyOf(const std::string& line, std::string& key, std::string& value) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    key = Trim(line.substr(0, equals));
    value = Trim(line.substr(equals + 1));
    return !key.empty() && key[0] != ';';
}

bool FindValue(const std::string& path, const char* section, const char* key,
               std::string& value) {
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) return false;
    bool inSection = false;
    for (const std::string& line : lines) {
        std::string name, k, v;
        if (SectionName(line, name)) {
            // Each section line sets this anew, so a key of the same name in another section is
            // not taken. When a section appears twice, both blocks are searched and the first
            // match wins.
            inSection = strcasecmp(name.c_str(), section) == 0;
        } else if (inSection && KeyOf(line, k, v) && strcasecmp(k.c_str(), key) == 0) {
            // A value in double quotes loses them, as the profile functions do.
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            value = v;
            return true;
        }
    }
    return false;
}

}  // namespace

std::string GetProfileString(const std::string& path, const char* section, const char* key,
                             const char* fallback, size_t bufferSize) {
    std::string value;
    // A key that is present but empty gives the empty text, not the fallback. The fallback is cut
    // to the buffer size like a value.
    if (!FindValue(path, section, key, value)) value = fallback ? fallback : "";
    if (bufferSize == 0) return std::string();
    if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
    return value;
}

int GetProfileInt(const std::string& path, const char* section, const char* key, int fallback) {
    std::string value;
    if (!FindValue(path, section, key, value)) return fallback;
    const char* text = value.c_str();
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    // No digits were read: "abc" gives the fallback, while "80x" gives 80.
    if (end == text) return fallback;
    return static_cast<int>(number);
}

bool WriteProfileString(const std::string& path, const char* section, const char* key,
                        const std::string& value) {
    std::vector<std::string> lines;
    ReadLines(path, lines);
    const std::string entry = std::string(key) + "=" + value;
    bool inSection = false;
    bool written = false;
    // One past the section's last line that is not blank, which is where a new key goes. For
    // "[Update]", "IP=1", "", "[Other]" it ends as 2, so the key lands below IP and above the
    // blank line.
    size_t sectionEnd = std::string::npos;
    for (size_t i = 0; i < lines.size() && !written; ++i) {
        std::string name, k, v;
        if (SectionName(lines[i], name)) {
            // Only the section's first block is looked at. A key in a later block of the same name
            // is then shadowed by the new entry, since lookups take the first match.
            if (inSection) break;
            inSection = strcasecmp(name.c_str(), section) == 0;
            if (inSection) sectionEnd = i + 1;
        } else if (inSection) {
            if (KeyOf(lines[i], k, v) && strcasecmp(k.c_str(), key) == 0) {
                lines[i] = entry;
                written = true;
            } else if (!Trim(lines[i]).empty()) {
                sectionEnd = i + 1;
            }
        }
    }
    if (!written) {
        if (sectionEnd == std::string::npos) {
            lines.push_back(std::string("[") + section + "]");
            lines.push_back(entry);
        } else {
            lines.insert(lines.begin() + sectionEnd, entry);
        }
    }
    // The new content is flushed and its stream closed before the rename, so a failed write leaves
    // the old file in place and a reader sees either the old file or the whole new one.
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) out << line << "\n";
        if (!out.flush()) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace kvupdate
