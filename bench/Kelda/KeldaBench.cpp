// Run: QT_QPA_PLATFORM=offscreen build/bench/KeldaBench [folder]
// Prints the write rate of a download through the list's data callback, with the refresh pass
// running, and its ratio to a plain write() loop of the same blocks into the same folder in the
// same run; then the refresh pass over 100 rows. The folder (default: a new one below /tmp)
// holds two 512 MiB files while it runs.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Common/Technic/TimeText.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/SkinXml.h"
#include "plugins/Kelda/Download/DlgDownloadInfoView.h"

namespace {

constexpr const char* kCamera = "34020000001310000001";
constexpr int kBlock = 64 * 1024;
constexpr int64_t kTotal = 512LL * 1024 * 1024;
constexpr int kRows = 100;
constexpr int kPassRounds = 200;
constexpr int kRounds = 3;
constexpr double kTargetRatio = 0.8;
constexpr double kPassTargetMs = 1.0;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

KvDOMAIN::RecordInfo Recording(int index) {
    KvDOMAIN::RecordInfo record;
    std::snprintf(record.DeviceID, sizeof record.DeviceID, "%s", kCamera);
    record.Name = "rec";
    record.StartTime = {2015, 3, 7, 8, 0, 0, 0};
    record.EndTime = UtcToHlvTime(HlvTimeToUtc(record.StartTime) + 60 + index);
    record.Size = static_cast<int>(kTotal / 1024);
    return record;
}

// The plain loop: the same blocks, write() by write(), into a file of its own.
double PlainWriteSeconds(const std::string& path, const std::vector<char>& block) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return -1;
    const auto start = Clock::now();
    for (int64_t done = 0; done < kTotal; done += kBlock) {
        if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) {
            ::close(fd);
            return -1;
        }
    }
    ::close(fd);
    return SecondsSince(start);
}

int64_t FileSize(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return -1;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    ::close(fd);
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::string folder;
    if (argc > 1) {
        folder = argv[1];
    } else {
        char pattern[] = "/tmp/KeldaBench.XXXXXX";
        if (::mkdtemp(pattern) == nullptr) return 1;
        folder = pattern;
    }
    const HMODULE skin = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", "Nocta");
    SkinXml::GetInstance()->SetSkinModule(skin);
    SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId);

    FakeBusiness business;
    {
        KvDOMAIN::Camera camera;
        std::snprintf(camera.DeviceID, sizeof camera.DeviceID, "%s", kCamera);
        camera.Name = "bench";
        std::lock_guard<std::mutex> guard(business.Lock());
        business.Cameras[kCamera] = camera;
    }
    uitest::RecordingWnd host;
    host.CreatePopup(CRect(0, 0, 1000, 600));
    auto view = std::make_unique<CDlgDownloadInfoView>();
    view->SetBusiness(&business);
    view->SetSkinModule(skin);
    if (!view->Create(&host)) return 1;
    view->MoveWindow(0, 0, 1000, 600);
    view->ShowWindow(SW_SHOW);

    // One download running, the other rows waiting for it, as a long list stands.
    for (int i = 0; i < kRows; ++i) view->AddRecordDownload(folder.c_str(), Recording(i));
    std::vector<char> block(kBlock);
    for (int i = 0; i < kBlock; ++i) block[i] = static_cast<char>(i * 31 + 7);

    // The refresh pass runs on a thread of its own throughout, far more often than the list's
    // own refresh thread would run it.
    std::atomic<bool> feeding{true};
    std::thread refresher([&] {
        while (feeding.load()) {
            view->RefreshDownloadProgress();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    // Rounds of the plain loop and of the list in turn, each writing a new file with the one
    // before removed and flushed, so that neither finds the page cache fuller than the other;
    // the best round of each counts. A finished download starts the next row's.
    const std::string plainFile = folder + "/plain.bin";
    double plain = 1e9;
    double through = 1e9;
    bool whole = true;
    for (int round = 0; round < kRounds; ++round) {
        ::sync();
        plain = std::min(plain, PlainWriteSeconds(plainFile, block));
        std::remove(plainFile.c_str());
        ::sync();
        const long handle = view->Item(round)->Handle;
        const std::string file = view->Item(round)->Path;
        const auto start = Clock::now();
        for (int64_t done = 0; done < kTotal; done += kBlock)
            business.FeedDownloadData(handle, block.data(), kBlock);
        through = std::min(through, SecondsSince(start));
        whole = whole && FileSize(file) == kTotal;
        business.FireDownloadStatus(handle, 107);
        while (view->Item(round + 1)->Handle <= 0) QCoreApplication::processEvents();
        std::remove(file.c_str());
    }
    feeding.store(false);
    refresher.join();
    QCoreApplication::processEvents();

    const double mib = static_cast<double>(kTotal) / (1024.0 * 1024.0);
    std::printf("plain write():          %.0f MiB in %.3f s, %.0f MiB/s (best of %d)\n", mib,
                plain, mib / plain, kRounds);
    std::printf("through the list:       %.0f MiB in %.3f s, %.0f MiB/s (best of %d)%s\n", mib,
                through, mib / through, kRounds, whole ? "" : ", FILES SHORT");
    const double ratio = plain / through;
    std::printf("ratio list/plain:       %.2f (target >= %.1f) %s\n", ratio, kTargetRatio,
                ratio >= kTargetRatio ? "ok" : "BELOW TARGET");

    // The refresh pass: sampling the writers and showing the figures in the rows, the best of
    // many rounds.
    double best = 1e9;
    for (int round = 0; round < kPassRounds; ++round) {
        const int before = view->ProgressPassesShown();
        const auto passStart = Clock::now();
        view->RefreshDownloadProgress();
        while (view->ProgressPassesShown() == before) QCoreApplication::processEvents();
        best = std::min(best, SecondsSince(passStart) * 1000.0);
    }
    std::printf("refresh pass, %d rows:  %.3f ms (target < %.1f ms) %s\n", kRows, best,
                kPassTargetMs, best < kPassTargetMs ? "ok" : "ABOVE TARGET");

    view->DestroyWindow();
    view.reset();
    host.DestroyWindow();
    std::remove(plainFile.c_str());
    if (argc <= 1) ::rmdir(folder.c_str());
    SkinXml::GetInstance()->Clear();
    FreeResourceModule(skin);
    return whole ? 0 : 2;
}
