#include "Business/DictionaryService.h"

#include <cstring>

namespace {
std::map<int, std::string> g_userTypes;
}

bool DictionaryService::Init() { return true; }

std::map<int, std::string>* DictionaryService::GetUserTypeMap() { return &g_userTypes; }

bool DictionaryService::FindUserTypeName(char* buffer, int length, int userType) {
    if (!buffer) return false;
    auto found = g_userTypes.find(userType);
    if (found == g_userTypes.end()) return false;
    if (length < 0 || found->second.size() + 1 > static_cast<size_t>(length)) return false;
    std::memcpy(buffer, found->second.c_str(), found->second.size() + 1);
    return true;
}
