#pragma once
// The version check against the update server: the server named in "ClientUpdate.ini", its
// description "ClientUpdate.txt" saved as "UpdateTemp.ini", the server's and the local
// version, and the package the description names. Each failure writes its debug text and
// ends the check. The client's update dialog runs CheckNewVersion; the updater runs the
// steps in its own order.
#include <string>

namespace kvupdate {

constexpr const char* kSettingsFile = "ClientUpdate.ini";
constexpr const char* kAnswerFile = "UpdateTemp.ini";
constexpr const char* kUpdateSection = "Update";
// A description is a few lines; more is no description.
constexpr size_t kMaxAnswerBytes = 64 * 1024;
// The check waits this long at most for the whole answer: the operator waits for it before
// the client starts, and a server that takes longer is taken for none.
constexpr long kCheckTimeLimitMs = 2000;

struct UpdateOffer {
    std::string server;      // "http://<IP>:<Port>"
    std::string serverFile;  // "FILE"
    std::string fileName;    // after FILE's last '/'
    std::string newVersion;  // "Version"
    std::string localVersion;
};

class UpdateCheck {
public:
    // The folder holding the settings, the answer file and the client program.
    explicit UpdateCheck(std::string programFolder);

    void SetProgramFile(const std::string& path) { programFile_ = path; }
    void SetTimeLimits(long connectMs, long totalMs);

    // The whole check of the client's update dialog: true when a package is offered.
    bool CheckNewVersion(UpdateOffer& offer);

    // Steps. FetchAnswer: server from the settings, the description fetched and saved (status
    // 200). ReadVersions: "Version" and the local version (the answer file is deleted when
    // either is missing). TakePackage: "FILE" into the offer and the answer file deleted
    // (it stays when FILE is missing or unsafe).
    bool FetchAnswer(UpdateOffer& offer);
    bool ReadVersions(UpdateOffer& offer);
    bool TakePackage(UpdateOffer& offer);
    void DeleteAnswer();

    std::string AnswerPath() const { return folder_ + "/" + kAnswerFile; }
    std::string SettingsPath() const { return folder_ + "/" + kSettingsFile; }

private:
    std::string folder_;
    std::string programFile_;
    long connectMs_ = kCheckTimeLimitMs;
    long totalMs_ = kCheckTimeLimitMs;
};

}  // namespace kvupdate
