#pragma once
// Display names of user types. Process-wide and unlocked: nobody fills it in this system, and
// whoever does must not read it from another thread meanwhile.
#include <map>
#include <string>

class DictionaryService {
public:
    DictionaryService() = default;
    ~DictionaryService() = default;
    DictionaryService& operator=(const DictionaryService&) { return *this; }

    static bool Init();
    static std::map<int, std::string>* GetUserTypeMap();
    // False for a null buffer, an unknown type or a name that does not fit with its NUL.
    static bool FindUserTypeName(char* buffer, int length, int userType);
};
