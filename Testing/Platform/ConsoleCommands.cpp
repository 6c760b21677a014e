/*
 * Turns one typed line into one call on the running platform and a text that reports the outcome.
 * Run splits the line into words and tries the commands one after another, matching both the name
 * and the number of arguments, so a known command with the wrong count reaches the final message
 * just like an unknown one. Alarms, device changes and notices report the status number the
 * platform returns, while the other commands word their own result. The object keeps no state
 * between lines beyond its references to the platform and the optional update service.
 */
#include "Testing/Platform/ConsoleCommands.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "Testing/Platform/TestPlatform.h"
#include "Testing/Platform/UpdateService.h"

namespace kvtest {
namespace {

const char kHelp[] =
    "Commands on standard input, one a line (the answer is the client's SIP status, or a\n"
    "negative number: -1 nobody logged in, -2 not sent, -3 no answer in time):\n"
    "  alarm DEVICE-ID [TYPE]      an alarm of TYPE (default 1; 3 motion detection) for a camera\n"
    "                              or device, through the alarm service when the client is\n"
    "                              logged in there\n"
    "  offline DEVICE-ID           the device goes off line\n"
    "  online DEVICE-ID            the device comes on line\n"
    "  notice NAME [PATH=TEXT ...] the notice fixtures/notices/NAME.xml, element texts replaced\n"
    "                              (PATH below the root, as Item/DeviceID)\n"
    "  calls                       the running calls: Call-ID, kind and device\n"
    "  hangup [CALL-ID]            ends that call (without one: every call) from the platform\n"
    "  refuse-login CODE           refuses the next logins with 403 and CODE (-1100 the client's\n"
    "                              address barred, -1108 the user forced offline)\n"
    "  accept-login                accepts logins again\n"
    "  update [VERSION]            the update service offers VERSION (default 8.0.7.0) with a\n"
    "                              package signed by the release key (--update-key)\n"
    "  help                        this text\n";

// Splits at any run of white space and knows no quoting, so a single argument cannot contain a
// blank.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// Accepts a whole decimal number only: "12x" stops at the x and is refused, and *value then stays
// as it was. The bounds of one million either way also catch what strtol clamps on overflow and
// keep the cast to int exact.
bool ReadInt(const std::string& text, int* value) {
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || number < -1000000 || number > 1000000) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

std::string Result(const std::string& line, int status) {
    return line + ": " + std::to_string(status);
}

}  // namespace

const char* ConsoleCommands::Help() { return kHelp; }

std::string ConsoleCommands::Run(const std::string& line) {
    const std::vector<std::string> words = Words(line);
    // The test looks at the first word rather than the first character, so a comment may be
    // indented.
    if (words.empty() || words[0][0] == '#') {
        return std::string();
    }
    const std::string& command = words[0];
    // Keeps the operator's own spacing between the words. A word exists by now, so the search
    // finds a position.
    const std::string echo = line.substr(line.find_first_not_of(" \t"));
    int number = 0;
    if (command == "help") {
        return kHelp;
    }
    if (command == "alarm" && (words.size() == 2 || words.size() == 3)) {
        int type = 1;
        if (words.size() == 3 && !ReadInt(words[2], &type)) {
            return "not an alarm type: " + words[2];
        }
        return Result(echo, platform_.SendAlarm(words[1], type));
    }
    if ((command == "offline" || command == "online") && words.size() == 2) {
        return Result(echo, platform_.SendDeviceOnOff(words[1], command == "online"));
    }
    if (command == "notice" && words.size() >= 2) {
        std::map<std::string, std::string> fields;
        // Only the first '=' separates, so "Info/Text=a=b" sets Info/Text to "a=b", and
        // "Info/Text=" sets it to an empty text. A path given twice keeps its last text. One bad
        // argument stops the command before anything is sent.
        for (std::size_t i = 2; i < words.size(); ++i) {
            const std::size_t equals = words[i].find('=');
            if (equals == std::string::npos || equals == 0) {
                return "not PATH=TEXT: " + words[i];
            }
            fields[words[i].substr(0, equals)] = words[i].substr(equals + 1);
        }
        return Result(echo, platform_.SendNotice(words[1], fields));
    }
    if (command == "calls" && words.size() == 1) {
        std::string text;
        for (const StreamInfo& stream : platform_.Streams()) {
            // The platform's list also holds calls that have ended.
            if (stream.ended) continue;
            text += (text.empty() ? "" : "\n") + stream.callId + " " + stream.kind + " " +
                    stream.deviceId;
        }
        return text.empty() ? "no calls" : text;
    }
    if (command == "hangup" && words.size() <= 2) {
        // The Call-IDs are gathered first, so no call is ended while the list is being walked.
        std::vector<std::string> callIds;
        if (words.size() == 2) {
            callIds.push_back(words[1]);
        } else {
            for (const StreamInfo& stream : platform_.Streams()) {
                if (!stream.ended) callIds.push_back(stream.callId);
            }
        }
        int ended = 0;
        for (const std::string& callId : callIds) {
            // Counts only the calls that HangUp reports as ended, which may be fewer than were
            // asked for.
            ended += platform_.HangUp(callId) ? 1 : 0;
        }
        return echo + ": " + std::to_string(ended) + (ended == 1 ? " call ended" : " calls ended");
    }
    // ReadInt serves only as a check here, since the code is passed on as typed. A code that is
    // not a number falls through to the final message.
    if (command == "refuse-login" && words.size() == 2 && ReadInt(words[1], &number)) {
        platform_.RefuseRegister(403, words[1]);
        return echo + ": logins are refused with " + words[1];
    }
    if (command == "update" && words.size() <= 2) {
        if (update_ == nullptr) {
            return echo + ": no update service (start with --update-key FILE)";
        }
        std::string error;
        // An empty package name means that nothing is offered, and error then holds the reason to
        // print.
        const std::string package = update_->Offer(words.size() == 2 ? words[1] : "8.0.7.0", &error);
        return echo + ": " + (package.empty() ? error : "offers " + package);
    }
    if (command == "accept-login" && words.size() == 1) {
        // Status 0 lifts the refusal set by refuse-login.
        platform_.RefuseRegister(0);
        return echo + ": logins are accepted";
    }
    return "unknown command or wrong arguments: " + echo + " (see help)";
}

}  // namespace kvtest
