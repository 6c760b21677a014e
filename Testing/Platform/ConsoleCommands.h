#pragma once
// The commands the TestPlatform program takes on its standard input, one a line, so that an
// operator (or a script) can make the platform act while a client is logged in: an alarm, a
// device going off or on line, any notice fixture, the hang-up of a call, login refusals.
#include <string>

namespace kvtest {

class TestPlatform;
class UpdateService;

class ConsoleCommands {
public:
    // What --help and the "help" command print.
    static const char* Help();

    // `update`: the update service that the "update" command offers versions on; none: the
    // command says so.
    explicit ConsoleCommands(TestPlatform& platform, UpdateService* update = nullptr)
        : platform_(platform), update_(update) {}

    // Carries out one line and returns the line to print ("alarm 3402... 3: 200", or why it
    // could not be done); an empty line or a '#' comment gives nothing.
    std::string Run(const std::string& line);

private:
    TestPlatform& platform_;
    UpdateService* update_;
};

}  // namespace kvtest
