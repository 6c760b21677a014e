#pragma once
// Opens the web page that the local OEM settings name (type 1, key 1) with the desktop's
// browser: 0 when handed on, -1 when the address is empty or no absolute http(s) address
// without blanks or control characters, the business layer's code when it cannot be read.
#include <functional>
#include <string>

class IBusiness;

// How the address is opened: xdg-open with the address as its one argument, no shell.
using WebPageOpener = std::function<bool(const std::string& url)>;
bool OpenWithDesktop(const std::string& url);

int OpenOemWebPage(IBusiness* business, const WebPageOpener& open = OpenWithDesktop);

// True for "http://" or "https://" followed by a host and nothing blank or of control.
bool IsOpenableWebAddress(const std::string& url);
