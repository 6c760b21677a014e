/*
 * Turns the words of the command line and a password read from the input into a login record, and
 * has the business manager save it in the client database. All input is checked before the
 * business manager is created, so wrong arguments leave the database untouched. After that the
 * steps run in a fixed order: get the manager, open the database, save, close, release the
 * manager.
 */
#include "Client/App/AutoLoginStore.h"

#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>

#include "Business/IBusiness.h"
#include "Client/App/BusinessLife.h"

namespace kvapp {
namespace {

constexpr const char* kUsage =
    "usage: Tavrin --store-auto-login SERVER-IP PORT USER [LOCAL-IP [MEDIA-PORT [PROTOCOL]]]"
    " < password";

// The array size is deduced, and one byte is kept for the terminator: a field of 21 bytes takes at
// most 20 characters. Longer text is refused, not cut.
template <size_t N>
bool CopyField(char (&field)[N], const std::string& text) {
    if (text.size() >= N) return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

// The whole text must be a number: "80x" stops at the x and is refused. A number too big for long
// is clamped by strtol and then fails the range check. On failure *value is unchanged.
bool ReadNumber(const std::string& text, long low, long high, int* value) {
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || number < low || number > high) return false;
    *value = static_cast<int>(number);
    return true;
}

// The record the arguments and the password line describe; the reason when they do not fit.
bool ReadRecord(const std::vector<std::string>& args, const std::string& password,
                KvDOMAIN::LoginInfo* info, std::string* reason) {
    // Three words are required and up to three may follow. They count by position, so a protocol
    // can only be given after a local address and a media port.
    if (args.size() < 3 || args.size() > 6) {
        *reason = kUsage;
        return false;
    }
    const std::string localIp = args.size() > 3 ? args[3] : "127.0.0.1";
    if (!CopyField(info->ServerIp, args[0]) || !CopyField(info->LocalIp, localIp)) {
        *reason = "an address is too long";
        return false;
    }
    if (!ReadNumber(args[1], 1, 65535, &info->PortNum)) {
        *reason = "not a port: " + args[1];
        return false;
    }
    if (args[2].empty() || !CopyField(info->UserName, args[2])) {
        *reason = "the user name is empty or longer than 40 bytes";
        return false;
    }
    if (password.empty() || !CopyField(info->Password, password)) {
        *reason =
            "the password (the first line of standard input) is empty or longer than 20 bytes";
        return false;
    }
    // The defaults are set first and replaced only by words that are present.
    info->AVPort = 0;
    info->Protocol = 3;
    if ((args.size() > 4 && !ReadNumber(args[4], 0, 65535, &info->AVPort)) ||
        (args.size() > 5 && !ReadNumber(args[5], 0, 100, &info->Protocol))) {
        *reason = "not a media port or protocol number";
        return false;
    }
    info->IsAutoLogin = true;
    return true;
}

}  // namespace

int StoreAutoLogin(IBusinessLife& life, const std::string& programFolder,
                   const std::vector<std::string>& args, std::istream& input,
                   std::ostream& errors) {
    std::string password;
    // With no input the password stays empty, which ReadRecord refuses.
    std::getline(input, password);
    // A line ending in CR LF leaves the CR behind, which would otherwise become part of the
    // password.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    KvDOMAIN::LoginInfo info;
    std::string reason;
    const bool read = ReadRecord(args, password, &info, &reason);
    std::fill(password.begin(), password.end(), '\0');
    if (!read) {
        errors << "Tavrin: " << reason << "\n";
        return 2;
    }
    IBusiness* business = life.GetInstance();
    // The folder must already end with a separator, as none is added here.
    const std::string database = programFolder + "cms_client.db";
    int result = 1;
    if (business == nullptr || life.OpenLocalDB(database.c_str()) != 0) {
        errors << "Tavrin: cannot open " << database << "\n";
    } else if (business->SaveAutoLoginInfo(info) != 0) {
        errors << "Tavrin: cannot store the auto-login record in " << database << "\n";
        // Closed only on the paths where opening succeeded.
        life.CloseLocalDB();
    } else {
        // A record counts as stored only if the database also closes without error.
        result = life.CloseLocalDB() == 0 ? 0 : 1;
    }
    std::memset(info.Password, 0, sizeof(info.Password));
    life.UnInstance();
    return result;
}

}  // namespace kvapp
