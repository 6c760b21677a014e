// A camera catalog of 10,000 entries arrives as many "Response" bodies of a few entries
// each. Reading them into records through the codec should cost at most 1.5 times what bare
// TinyXML parsing of the same bodies costs (the floor: no reader can do less).
//
//   build/bench/CodecBench
//   BM_CatalogCodecOverBare/N reports the ratio for N entries per body.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/CatalogConversions.h"
#include "Signalling/Codec/DeviceDirInfoResponseCmdXML.h"

namespace {

constexpr int kCameraCount = 10000;

KvDOMAIN::Camera MakeCamera(int index) {
    KvDOMAIN::Camera camera;
    char id[32];
    std::snprintf(id, sizeof(id), "3402000000132%07d", index);
    CopyText(camera.DeviceID, id);
    camera.Name = "北门枪机" + std::to_string(index);
    camera.Manufacturer = "Hikvision";
    camera.Model = "DS-2CD3T45";
    camera.Owner = "Owner";
    camera.CivilCode = "340200";
    camera.Address = "一号楼东侧";
    camera.Parental = false;
    CopyText(camera.ParentID, "34020000002160000001");
    camera.RegisterWay = 1;
    camera.IPAddress = "192.168.1." + std::to_string(index % 250);
    camera.Port = 8000;
    camera.Status = 1;
    camera.Longitude = 116.397128 + index * 1e-6;
    camera.Latitude = 39.916527;
    camera.CameraType = 1;
    camera.CameraDescription = "描述";
    return camera;
}

// The bodies of the whole catalog, itemsPerPart entries in each, as a platform sends them.
std::vector<std::string> MakeCatalogParts(int itemsPerPart) {
    std::vector<std::string> parts;
    for (int first = 0; first < kCameraCount; first += itemsPerPart) {
        DeviceDirInfoResponseCmdXML xml;
        DeviceDirInfoResponseCmd& answer = xml.Cmd();
        answer.CmdType = kCmdCameraList;
        answer.SN = 7;
        CopyText(answer.DeviceID, "34020000002000000001");
        answer.SumNum = kCameraCount;
        for (int i = first; i < first + itemsPerPart && i < kCameraCount; ++i) {
            CatalogItem item;
            CameraToCatalogItem(MakeCamera(i), item);
            answer.DeviceList.push_back(item);
        }
        xml.ToXml();
        parts.push_back(xml.GetXml());
    }
    return parts;
}

// Made once for each part size: the benchmark functions are entered several times.
const std::vector<std::string>& CatalogParts(int itemsPerPart) {
    static std::map<int, std::vector<std::string>> made;
    auto found = made.find(itemsPerPart);
    if (found == made.end()) found = made.emplace(itemsPerPart, MakeCatalogParts(itemsPerPart)).first;
    return found->second;
}

// The floor: every part parsed into a document, nothing read from it.
__attribute__((noinline)) void ParseEveryPart(const std::vector<std::string>& parts) {
    for (const std::string& part : parts) {
        TiXmlDocument document;
        document.Parse(part.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        benchmark::DoNotOptimize(document.RootElement());
    }
}

// What the catalog collector does with each part: read it through a fresh message object,
// take the record out as the codec's callers do, and gather its entries.
__attribute__((noinline)) size_t ReadEveryPart(const std::vector<std::string>& parts) {
    std::vector<CatalogItem> cameras;
    cameras.reserve(kCameraCount);
    for (const std::string& part : parts) {
        DeviceDirInfoResponseCmdXML xml;
        xml.SetXml(part);
        if (!xml.FromXml()) return 0;
        DeviceDirInfoResponseCmd answer = xml.Cmd();
        for (CatalogItem& item : answer.DeviceList) cameras.push_back(std::move(item));
    }
    benchmark::DoNotOptimize(cameras.data());
    return cameras.size();
}

void BM_CatalogBareParse(benchmark::State& state) {
    const std::vector<std::string>& parts = CatalogParts(static_cast<int>(state.range(0)));
    for (auto _ : state) ParseEveryPart(parts);
    state.SetItemsProcessed(state.iterations() * kCameraCount);
}

void BM_CatalogCodecRead(benchmark::State& state) {
    const std::vector<std::string>& parts = CatalogParts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (ReadEveryPart(parts) != static_cast<size_t>(kCameraCount)) {
            state.SkipWithError("entries were lost");
        }
    }
    state.SetItemsProcessed(state.iterations() * kCameraCount);
}

// Both in turn on the same parts, so that a loaded machine slows both alike; the counter
// "codec_over_bare" is the ratio the target speaks of.
void BM_CatalogCodecOverBare(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::vector<std::string>& parts = CatalogParts(static_cast<int>(state.range(0)));
    Clock::duration bare{};
    Clock::duration codec{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ParseEveryPart(parts);
        const Clock::time_point middle = Clock::now();
        ReadEveryPart(parts);
        bare += middle - start;
        codec += Clock::now() - middle;
    }
    state.counters["codec_over_bare"] =
        std::chrono::duration<double>(codec) / std::chrono::duration<double>(bare);
}

// Entries per body: a single one, a few (UDP-sized bodies), and large TCP bodies.
BENCHMARK(BM_CatalogBareParse)->Arg(1)->Arg(4)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogCodecRead)->Arg(1)->Arg(4)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogCodecOverBare)->Arg(1)->Arg(4)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
