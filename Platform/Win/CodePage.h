#pragma once
// Text conversion between the system code page (936, GBK) and the Linux world.
#include <string>

namespace kvwin {

// The system ANSI code page of the target systems.
constexpr const char* kAnsiCodePage = "CP936";

// Each conversion fails (false, output untouched) on input that is not valid in its source
// encoding or has no form in the target encoding.
bool AnsiToUtf8(const std::string& ansi, std::string& utf8);
bool Utf8ToAnsi(const std::string& utf8, std::string& ansi);
bool AnsiToUtf16(const std::string& ansi, std::u16string& utf16);
bool Utf16ToAnsi(const std::u16string& utf16, std::string& ansi);
bool AnsiToWide(const std::string& ansi, std::wstring& wide);
bool WideToAnsi(const std::wstring& wide, std::string& ansi);

// For diagnostics only: the UTF-8 form, with invalid bytes shown as '?'.
std::string AnsiToUtf8Lossy(const std::string& ansi);

}  // namespace kvwin
