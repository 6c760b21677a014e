/*
 * Converts text through a std string and hands out a heap copy that the handler owns. Both
 * conversions begin with Release, so one result exists at a time, in either direction.
 */
#include "Common/Technic/ByteHandler.h"

#include <cstring>
#include <string>

#include "Platform/Win/CodePage.h"

ByteHandler::~ByteHandler() { Release(); }

void ByteHandler::Release() {
    delete[] narrow_;
    delete[] wide_;
    narrow_ = nullptr;
    wide_ = nullptr;
}

char* ByteHandler::WideToMultiByte(const wchar_t* text) {
    // Frees the previous result before text is read, so text must not point into it.
    Release();
    std::string ansi;
    if (text != nullptr) kvwin::WideToAnsi(text, ansi);
    narrow_ = new char[ansi.size() + 1];
    std::memcpy(narrow_, ansi.c_str(), ansi.size() + 1);
    return narrow_;
}

wchar_t* ByteHandler::MultiByteToWide(const char* text) {
    Release();
    std::wstring wide;
    if (text != nullptr) kvwin::AnsiToWide(text, wide);
    wide_ = new wchar_t[wide.size() + 1];
    std::wmemcpy(wide_, wide.c_str(), wide.size() + 1);
    return wide_;
}
