#pragma once
// ACE initialised for the life of a test that makes the library's tasks without CQuillo::Init
// (an earlier test's UnInit has shut ACE down).
#include <ace/Init_ACE.h>

namespace quillotest {

class AceScope {
public:
    AceScope() { ACE::init(); }
    ~AceScope() { ACE::fini(); }
    AceScope(const AceScope&) = delete;
    AceScope& operator=(const AceScope&) = delete;
};

}  // namespace quillotest
