#pragma once
// CTavrinApp: the client's start-up and exit. InitInstance makes sure one client runs, opens
// the local databases, installs the crash handlers, loads the skin, initialises the business
// manager, logs the operator in (by the stored auto-login record or the login dialog), creates
// the main frame, records the login's identity and applies two settings. ExitInstance closes
// everything in reverse.
#include <functional>
#include <memory>
#include <string>

#include "Client/App/BusinessLife.h"
#include "Client/App/EscapeForwarder.h"
#include "Client/App/ShellFrame.h"
#include "Client/App/SingleInstance.h"
#include "Client/App/TerminationSignals.h"
#include "Common/Domain/LocalRecords.h"
#include "Platform/Ui/WinDef.h"

class IBusiness;

class CTavrinApp {
public:
    struct Options {
        std::string programFolder;   // with a trailing '/'
        std::string skinFolder;      // the installed skins
        std::string dumpFolder;      // absolute; empty: none
        std::string instanceSocket;  // the single-instance socket
        std::string updateIniPath;   // "ClientUpdate.ini" beside the program
        std::function<std::unique_ptr<IShellFrame>(IBusinessLife&)> makeFrame = CreateShellFrame;
        // Starts the new client of a restart.
        std::function<bool()> restart;
    };
    // The program's own folders: the program folder, its skins, the dump folder below the
    // program folder (or the user's state folder when that is not writable).
    static Options DefaultOptions();

    CTavrinApp(IBusinessLife& life, Options options);
    ~CTavrinApp();
    CTavrinApp(const CTavrinApp&) = delete;
    CTavrinApp& operator=(const CTavrinApp&) = delete;

    // True: run the message loop. False: end (ExitInstance still runs).
    bool InitInstance();
    int ExitInstance();

    // Another client was running and has been asked to come to the front.
    bool RaisedOther() const { return raisedOther_; }
    IShellFrame* Frame() const { return frame_.get(); }
    HMODULE SkinModule() const { return skinModule_; }

private:
    bool OpenDatabases();
    // The record of the login that succeeded: the stored one or the dialog's.
    bool LogIn(KvDOMAIN::LoginInfo& record);
    bool AutoLogIn(const KvDOMAIN::LoginInfo& record);
    void OnTerminationRequest();
    void RecordIdentity(const KvDOMAIN::LoginInfo& record);
    void ApplySettings();
    void Fail(const char* text);
    void RaiseWindow();

    IBusinessLife& life_;
    Options options_;
    IBusiness* business_ = nullptr;
    SingleInstance instance_;
    bool raisedOther_ = false;
    bool aceUp_ = false;
    bool crashGuardUp_ = false;
    bool frameStands_ = false;         // the main frame shows; a termination request closes it
    bool terminationPending_ = false;  // one came before the frame stood
    HMODULE skinModule_ = 0;
    std::unique_ptr<IShellFrame> frame_;
    TerminationSignals termination_;
    EscapeForwarder escape_;
};
