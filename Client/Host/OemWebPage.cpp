/*
 * Takes the address from the business layer, checks its form and hands it to an opener that
 * callers can replace.
 */
#include "Client/Host/OemWebPage.h"

#include "Business/IBusiness.h"
#include "Platform/Win/DetachedProcess.h"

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
        // Unsigned, so bytes of 0x80 and up pass; as negative chars they would fall under the 0x20
        // limit.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

bool OpenWithDesktop(const std::string& url) { return kvwin::SpawnDetached({"xdg-open", url}); }

int OpenOemWebPage(IBusiness* business, const WebPageOpener& open) {
    // Zeroed and one byte longer than the size passed, so a full 1024 characters still end in a
    // null.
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
