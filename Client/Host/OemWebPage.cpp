#include "Client/Host/OemWebPage.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Business/IBusiness.h"

extern char** environ;

bool IsOpenableWebAddress(const std::string& url) {
    size_t hostStart = 0;
    if (url.rfind("http://", 0) == 0)
        hostStart = 7;
    else if (url.rfind("https://", 0) == 0)
        hostStart = 8;
    else
        return false;
    if (url.size() == hostStart || url[hostStart] == '/')
        return false;
    for (const char c : url) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

bool OpenWithDesktop(const std::string& url) {
    // Openers started before and done by now are reaped; xdg-open hands the page on and ends.
    static std::vector<pid_t> started;
    started.erase(std::remove_if(started.begin(), started.end(),
                                 [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                  started.end());
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {&program[0], &argument[0], nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    started.push_back(child);
    return true;
}

int OpenOemWebPage(IBusiness* business, const WebPageOpener& open) {
    char address[1025] = {};
    char second[1025] = {};
    const int result = business->GetOEMConfigInfo(1, 1, address, 1024, second, 1024);
    if (result != 0)
        return result;
    const std::string url = address;
    if (url.empty() || !IsOpenableWebAddress(url))
        return -1;
    open(url);
    return 0;
}
