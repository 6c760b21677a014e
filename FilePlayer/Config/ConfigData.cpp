#include "FilePlayer/Config/ConfigData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

std::string WriteValue(const std::string& gbk) {
    std::string utf8;
    if (kvwin::AnsiToUtf8(gbk, utf8)) return utf8;
    return kvwin::AnsiToUtf8Lossy(gbk);
}

bool IsItemAttribute(const char* name) {
    return std::strcmp(name, "FileName") == 0 || std::strcmp(name, "FilePath") == 0 ||
           std::strcmp(name, "FileSize") == 0;
}

void ReadSetting(const char* name, const std::string& value, ConfigSettings& s) {
    if (std::strcmp(name, "PicDir") == 0) {
        s.picDir = value;
    } else if (std::strcmp(name, "PicFormat") == 0) {
        s.picFormat = value;
    } else if (std::strcmp(name, "PicSpan") == 0) {
        s.picSpan = std::atol(value.c_str());
    } else if (std::strcmp(name, "PicMax") == 0) {
        s.picMax = std::atol(value.c_str());
    } else if (std::strcmp(name, "WndTop") == 0) {
        s.wndTop = std::atol(value.c_str());
        s.wndTopRead = true;
    }
}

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

bool WriteAtomically(const std::string& file, const std::string& text) {
    std::string temp = file + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    const bool written = done == text.size() && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool LoadConfigData(const std::string& file, ConfigSettings& settings, PlayList& list) {
    TiXmlDocument doc;
    // Byte by byte: whether a value is UTF-8 is decided value by value.
    if (!doc.LoadFile(file.c_str(), TIXML_ENCODING_LEGACY)) {
        OutputDebugStringA("Load  config Err.");
        return false;
    }
    const TiXmlElement* root = doc.RootElement();
    if (root == nullptr) return true;
    for (const TiXmlElement* e = root->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement()) {
        PlayItem item;
        bool isSetting = false;
        for (const TiXmlAttribute* a = e->FirstAttribute(); a != nullptr; a = a->Next()) {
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
            if (!IsItemAttribute(a->Name())) isSetting = true;
        }
        if (!isSetting) list.push_back(item);
    }
    return true;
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
        std::snprintf(size, sizeof size, "%lld", static_cast<long long>(item.size));
        e->SetAttribute("FileSize", size);
        root->LinkEndChild(e);
    }
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return WriteAtomically(file, printer.Str());
}
