#pragma once
// Tavrin --store-auto-login: writes the one auto-login record into the program folder's client
// database through the client's own sealing, so that a script that prepares a login (the run
// script) never puts the password into the file in the clear. The password comes as the first
// line of standard input, never as an argument that the process list would show.
#include <iosfwd>
#include <string>
#include <vector>

class IBusinessLife;

namespace kvapp {

constexpr const char* kStoreAutoLoginOption = "--store-auto-login";

// `args` are the words after the option: SERVER-IP PORT USER [LOCAL-IP [MEDIA-PORT
// [PROTOCOL]]] (defaults 127.0.0.1, 0 and 3, RTP over UDP). 0 when the record is stored, 2
// for wrong arguments, 1 when the database could not take it; the reason goes to `errors`.
int StoreAutoLogin(IBusinessLife& life, const std::string& programFolder,
                   const std::vector<std::string>& args, std::istream& input, std::ostream& errors);

}  // namespace kvapp
