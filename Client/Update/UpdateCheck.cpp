/*
 * Asks the update server named in the local settings for its description and decides whether that
 * offers a package for the installed client. FetchAnswer has to run first, because it saves the
 * answer file that ReadVersions and TakePackage read from disk. ReadVersions fills in the two
 * versions that CheckNewVersion compares before it lets TakePackage complete the offer. The steps
 * hand data on only through that file and the UpdateOffer.
 */
#include "Client/Update/UpdateCheck.h"

#include <unistd.h>

#include <cstdio>

#include "Client/Update/FileWrite.h"
#include "Client/Update/ProfileIni.h"
#include "Client/Update/UpdateNames.h"
#include "Client/Update/VersionCompare.h"
#include "Client/Update/VersionStamp.h"
#include "Common/Technic/IpAddress.h"
#include "Platform/Http/HttpGet.h"
#include "Platform/Win/DebugOutput.h"

namespace kvupdate {
namespace {

constexpr size_t kTextBuffer = 260;

}  // namespace

// programFile_ is built from folder_, not from the parameter, which has been moved from by then;
// this needs folder_ to be declared first in the class.
UpdateCheck::UpdateCheck(std::string programFolder)
    : folder_(std::move(programFolder)), programFile_(folder_ + "/" + kClientProgramName) {}

void UpdateCheck::SetTimeLimits(long connectMs, long totalMs) {
    connectMs_ = connectMs;
    totalMs_ = totalMs;
}

bool UpdateCheck::FetchAnswer(UpdateOffer& offer) {
    const std::string settings = SettingsPath();
    const std::string ip = GetProfileString(settings, kUpdateSection, "IP", "", kTextBuffer);
    if (ip.empty()) {
        OutputDebugStringA("客户端自动更新地址获取失败\n");
        return false;
    }
    // A missing Port, one without digits and a plain 0 all arrive as 0 and get the port message; a
    // negative or too large one is left to the range test below.
    const int port = GetProfileInt(settings, kUpdateSection, "Port", 0);
    if (port == 0) {
        OutputDebugStringA("客户端自动更新端口获取失败\n");
        return false;
    }
    // The address becomes a URL: only a plain IPv4 address and a real port go in.
    if (!IsValidIPAddress(ip.c_str()) || port < 1 || port > 65535) {
        OutputDebugStringA("URL格式错误，应以http://开头");
        return false;
    }
    offer.server = "http://" + ip + ":" + std::to_string(port);

    kvhttp::HttpGetOptions options;
    options.connectTimeoutMs = connectMs_;
    options.totalTimeoutMs = totalMs_;
    std::string answer;
    kvhttp::HttpHead head;
    const int result = kvhttp::HttpGet(
        offer.server + "/ClientUpdate.txt", options,
        [](const kvhttp::HttpHead& h) { return h.status == 200; },
        [&answer](const char* data, size_t size) {
            // A chunk that would pass the limit is refused whole: with 65000 bytes held, 600 more
            // would make 65600, above 65536.
            if (answer.size() + size > kMaxAnswerBytes) return false;
            answer.append(data, size);
            return true;
        },
        head);
    if (head.status == 0) {
        OutputDebugStringA("检查版本，HTTP请求超时\n");
        return false;
    }
    if (head.status != 200) {
        OutputDebugStringA("检查版本号，Http访问文件错误\n");
        return false;
    }
    // A transfer that went wrong after a 200 ends here, before the answer file is opened, so a
    // partial description is not saved.
    if (result != kvhttp::kOk) return false;
    // Saved byte for byte, only once the whole answer is in.
    const std::string path = AnswerPath();
    const int fd = OpenForWriting(path, 0644);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, answer.data(), answer.size());
    // The close stands first so that the descriptor is released even after a failed write; an
    // error on closing fails the step too.
    return ::close(fd) == 0 && written;
}

bool UpdateCheck::ReadVersions(UpdateOffer& offer) {
    offer.newVersion = GetProfileString(AnswerPath(), kUpdateSection, "Version", "", kTextBuffer);
    // The comparisons read a number too large for an int as 0, so such a version has to be turned
    // away here.
    if (offer.newVersion.empty() || !IsReadableVersion(offer.newVersion)) {
        DeleteAnswer();
        OutputDebugStringA("UpdateTem.ini文件错误，无法获取版本号\n");
        return false;
    }
    if (!ReadFileVersion(programFile_, offer.localVersion)) {
        DeleteAnswer();
        OutputDebugStringA("获取客户端版本信息失败1\n");
        return false;
    }
    OutputDebugStringA("新版本：");
    OutputDebugStringA(offer.newVersion.c_str());
    OutputDebugStringA("\n");
    OutputDebugStringA("旧版本：");
    OutputDebugStringA(offer.localVersion.c_str());
    OutputDebugStringA("\n");
    return true;
}

bool UpdateCheck::TakePackage(UpdateOffer& offer) {
    const std::string file = GetProfileString(AnswerPath(), kUpdateSection, "FILE", "", kTextBuffer);
    if (file.empty()) {
        OutputDebugStringA("UpdateTem.ini文件错误，无法获取文件名2\n");
        return false;
    }
    const size_t slash = file.rfind('/');
    // "pkg/v2/Setup.exe" gives the name Setup.exe; without a '/' the whole text is the name.
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    // The name becomes a local file and the path a URL: both must stay what they say.
    if (!IsSafeServerPath(file) || !IsSafeFileName(name)) {
        OutputDebugStringA("UpdateTem.ini文件错误，文件名不合法\n");
        return false;
    }
    // The offer is filled only after both tests, so a refused FILE leaves these two fields as they
    // were.
    offer.serverFile = file;
    offer.fileName = name;
    DeleteAnswer();
    return true;
}

bool UpdateCheck::CheckNewVersion(UpdateOffer& offer) {
    if (!FetchAnswer(offer) || !ReadVersions(offer)) return false;
    if (!IsIncompatibleVersion(offer.localVersion, offer.newVersion) &&
        !IsNewerVersion(offer.localVersion, offer.newVersion)) {
        OutputDebugStringA("版本无更新\n");
        DeleteAnswer();
        return false;
    }
    return TakePackage(offer);
}

void UpdateCheck::DeleteAnswer() { std::remove(AnswerPath().c_str()); }

}  // namespace kvupdate
