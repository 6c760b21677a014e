#pragma once
// The updater the operator starts instead of the client: it reads the skin and the
// auto-update choice from the client database, asks the update server for a new version, and
// then starts the client or shows the update window, which decides what starts.
#include <functional>
#include <string>
#include <vector>

#include "Client/Update/PackageInstall.h"
#include "Client/Update/UpdateCheck.h"
#include "Platform/Ui/WinDef.h"
#include "Platform/Win/DetachedProcess.h"

class IBusiness;

class CNovarApp {
public:
    struct Options {
        std::string programFolder;  // without a trailing '/'
        std::string skinFolder;     // the installed skins
        // Starts a program in a working folder; true when it runs.
        std::function<bool(const std::vector<std::string>& argv, const std::string& folder)> spawn =
            kvwin::SpawnDetachedIn;
        // Starts a checked package from the update window.
        kvupdate::Spawner packageSpawn = kvupdate::SpawnDetached;
        long connectMs = 2000;
        // The update check as a whole.
        long totalMs = kvupdate::kCheckTimeLimitMs;
        // A package download that brings nothing for this long fails.
        long stallMs = 30000;
    };
    static Options DefaultOptions();

    explicit CNovarApp(Options options);
    CNovarApp(const CNovarApp&) = delete;
    CNovarApp& operator=(const CNovarApp&) = delete;

    // The whole run; false always, so the program ends when it returns.
    bool InitInstance();
    int ExitInstance();

    // Starts "Tavrin" of the program folder, with that folder as its working folder.
    bool StartClient();

private:
    void OpenLocalDatabase();
    int IsAutoUpdateOn();
    // Whether the offer is one to show the window for (the order of the check's steps).
    bool OfferUpdate(kvupdate::UpdateOffer& offer);
    void RunUpdateWindow(const kvupdate::UpdateOffer& offer);

    Options options_;
    IBusiness* business_ = nullptr;
    HMODULE skinModule_ = 0;
};
