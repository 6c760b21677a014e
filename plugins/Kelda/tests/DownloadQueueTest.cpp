// The download queue without a window: its rows and states against the business double, one
// download at a time through every button and every end, and the keeping of the live rows.
// The list it fills and the writers it asks for are a plain owner that keeps the texts and
// makes the files in a temporary folder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Testing/Support/TempFolder.h"
#include "plugins/Kelda/Download/DownloadQueue.h"
#include "plugins/Kelda/tests/KeldaTestSupport.h"

namespace download_queue_test {

using kelda::DownloadQueue;
using namespace kelda_test;

// What the list would show for a row: the last texts the queue handed over. Its index is the
// queue's row number, so both sides must add and remove in step.
struct Row {
    std::string name, status, progress;
};

// Stands in for the window. It records what the queue asks to show and passes starts to the
// business double, but sets no timer and reports no event, so a test calls OnEnd, OnStatus,
// OnWriteFailed and StoreDue itself.
class ListOwner : public kelda::DownloadQueueOwner {
public:
    // The business is borrowed by reference and must outlive the owner.
    explicit ListOwner(FakeBusiness& business) : business_(business) {}

    // Gives back the business's handle for the started download, or -1 for a refusal. A refusal is
    // used up before anything else happens, so a refused start makes no file and leaves the item's
    // writer as it was.
    long StartDownload(DownloadItem& item, int64_t position) override {
        if (refusals > 0) {
            --refusals;
            return -1;
        }
        // Append mode creates a missing file but keeps the bytes of one already there, which a
        // continued download needs.
        std::ofstream(item.Path, std::ios::app).close();  // the writer makes its file first
        // Numbers begin at 1, since 0 is what CloseFile leaves for an item without a writer.
        // OnWriteFailed is later given this number to find its row.
        item.Writer = ++lastWriter_;
        HLV_DATA_TYPE::RECORD_INFO request;
        std::snprintf(request.DeviceID, sizeof request.DeviceID, "%s", item.CameraId);
        return business_.StartRecordDownload(&request, position, nullptr, nullptr);
    }
    // Finishing succeeds here without touching the file, so an end reported with 107 can leave its
    // row in kFinished.
    bool FinishFile(const DownloadItem&) override { return true; }
    // Clears the writer number; the file itself stays on the disk.
    void CloseFile(DownloadItem& item) override { item.Writer = 0; }
    void CloseAllFiles() override {}
    void AppendRow(const DownloadItem&, const std::string& cameraName) override {
        rows.push_back(Row{cameraName, "", ""});
    }
    void RemoveRow(int row) override { rows.erase(rows.begin() + row); }
    void RemoveAllRows() override { rows.clear(); }
    void ShowStatus(int row, const std::string& text) override { At(row).status = text; }
    void ShowProgress(int row, const std::string& text) override { At(row).progress = text; }
    void ShowCameraName(int row, const std::string& cameraName) override {
        At(row).name = cameraName;
    }
    // Progress is the one figure a Row holds, so without progressToo there is nothing to clear.
    void ClearFigures(int row, bool progressToo) override {
        if (progressToo) At(row).progress.clear();
    }
    // The clock stands still until a test moves tick, which makes the one-second limit exact to
    // test.
    uint64_t Now() override { return tick; }
    // Notes the delay and claims success, but nothing fires afterwards: the test must advance tick
    // and call StoreDue.
    bool StoreLater(uint64_t ms) override {
        laterMs.push_back(ms);
        return true;
    }

    std::vector<Row> rows;
    int refusals = 0;  // the next starts refused
    uint64_t tick = 50000;
    std::vector<uint64_t> laterMs;

private:
    // A wrong row throws from at() instead of touching foreign memory; a negative one becomes a
    // huge index and throws as well.
    Row& At(int row) { return rows.at(static_cast<size_t>(row)); }

    FakeBusiness& business_;
    intptr_t lastWriter_ = 0;
};

// A recording of the camera on 2015-03-07 from the hour for ten minutes, into the folder.
void AddRow(DownloadQueue& queue, int hour, const std::string& folder) {
    // Path holds just the folder at first; the file's name is given when the row starts. Hour 8
    // gives 08:00 to 08:10, so different hours give recordings that do not overlap.
    auto item = std::make_unique<DownloadItem>();
    std::snprintf(item->CameraId, sizeof item->CameraId, "%s", kCamera);
    item->StartTime = static_cast<int>(HlvTimeToUtc({2015, 3, 7, hour, 0, 0, 0}));
    item->EndTime = item->StartTime + 600;
    item->Size = 100;
    item->Path = folder;
    // The queue owns the item from here on. If the slot is free the row starts within this call.
    queue.Add(std::move(item), "gate", "add");
}

class DownloadQueueTest : public ::testing::Test {
protected:
    // The camera has to be known before rows are added, because a row of an unknown camera waits
    // instead of starting. Loading is left to the tests that need it.
    void SetUp() override {
        AddCamera(business_, kCamera, "gate");
        SetDownloadFolder(business_, folder_.Path());
        queue_.SetBusiness(&business_);
    }

    void Add(int hour) { AddRow(queue_, hour, folder_.Path()); }
    std::vector<int> States() const {
        std::vector<int> states;
        for (int row = 0; row < queue_.Count(); ++row) states.push_back(queue_.Item(row)->State);
        return states;
    }
    int Downloading() const {
        int n = 0;
        for (int state : States()) n += state == kelda::kDownloading;
        return n;
    }
    // Copies the table under its lock, so the checks work on a snapshot that later stores do not
    // change.
    std::vector<KvDOMAIN::DownloadInfo> SavedNow() {
        std::lock_guard<std::mutex> guard(business_.Lock());
        return business_.Downloads;
    }

    // The order of these members matters: the owner refers to the business and the queue to the
    // owner. Members are destroyed in reverse, so the queue goes while both are still there.
    kvtest::TempFolder folder_;
    FakeBusiness business_;
    ListOwner owner_{business_};
    DownloadQueue queue_{owner_};
};

// The first four are the operator's buttons, the next four are events from outside. kRefuseNext
// changes no row; it arms the owner to refuse the start that follows.
enum Op { kStart, kPause, kStop, kDelete, kEnd, kCutOff, kNoRight, kWriteFails, kRefuseNext };
// The row is counted at the moment of the step, so a delete before it shifts the numbers.
struct Step {
    Op op;
    int row;
};

// Three rows added (the first runs, two wait), then the steps; after each step at most one
// row downloads, and it is the one that holds the slot.
TEST_F(DownloadQueueTest, OneDownloadRunsAtATimeThroughEveryTransition) {
    using namespace kelda;
    // The states are those of all rows left after the last step; text is the status expected in
    // textRow alone.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> states;
        int textRow;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {"the first runs, the others wait", {}, {kDownloading, kWaiting, kWaiting}, 1, "等待下载"},
        {"an end starts the next", {{kEnd, 0}}, {kFinished, kDownloading, kWaiting}, 0, "下载完成"},
        {"a cut-off end starts the next", {{kCutOff, 0}}, {kAborted, kDownloading, kWaiting}, 0,
         "异常终止"},
        {"a refusal of the platform starts the next", {{kNoRight, 0}},
         {kFailed, kDownloading, kWaiting}, 0, "无下载权限!"},
        {"a write failure keeps its row paused and starts the next", {{kWriteFails, 0}},
         {kPaused, kDownloading, kWaiting}, 0, "下载失败"},
        {"a pause of the running one starts the next", {{kPause, 0}},
         {kPaused, kDownloading, kWaiting}, 0, "暂停下载"},
        {"a start while another runs waits its turn", {{kPause, 0}, {kStart, 0}},
         {kResumePending, kDownloading, kWaiting}, 0, "恢复下载中"},
        {"the turn comes before the rows below", {{kPause, 0}, {kStart, 0}, {kEnd, 1}},
         {kDownloading, kFinished, kWaiting}, 0, "正在下载"},
        {"a pause of a waiting row frees nothing", {{kPause, 1}},
         {kDownloading, kPaused, kWaiting}, 1, "暂停下载"},
        {"a stop of a waiting row leaves the running one", {{kStop, 1}},
         {kDownloading, kStopped, kWaiting}, 1, "手动停止"},
        {"a stop of the running one starts the next", {{kStop, 0}},
         {kStopped, kDownloading, kWaiting}, 0, "手动停止"},
        {"a delete of the running one starts the next", {{kDelete, 0}},
         {kDownloading, kWaiting}, 1, "等待下载"},
        {"a start refused fails its row and the next one starts", {{kRefuseNext, 0}, {kEnd, 0}},
         {kFinished, kFailed, kDownloading}, 1, "下载失败"},
        {"what comes late for an ended row changes nothing", {{kEnd, 0}, {kNoRight, 0}},
         {kFinished, kDownloading, kWaiting}, 0, "下载完成"},
        {"a start of a running row does nothing", {{kStart, 0}},
         {kDownloading, kWaiting, kWaiting}, 1, "等待下载"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own business, owner and queue, so no handle, armed refusal or row
        // carries over. The folder is shared.
        FakeBusiness business;
        AddCamera(business, kCamera, "gate");
        SetDownloadFolder(business, folder_.Path());
        ListOwner owner(business);
        DownloadQueue queue(owner);
        queue.SetBusiness(&business);
        for (int hour = 8; hour < 11; ++hour) AddRow(queue, hour, folder_.Path());
        for (const Step& step : c.steps) {
            // Looked up anew for each step and not used after the switch, since a delete may have
            // destroyed the item.
            const DownloadItem* item = queue.Item(step.row);
            ASSERT_NE(item, nullptr);
            switch (step.op) {
                case kStart:
                    queue.Start({step.row});
                    break;
                case kPause:
                    queue.Pause({step.row});
                    break;
                case kStop:
                    queue.Stop({step.row});
                    break;
                case kDelete:
                    queue.Delete({step.row}, false);
                    break;
                case kEnd:
                    // The handle is read from the item now, so a late event carries whatever the
                    // queue left there when the row ended.
                    queue.OnEnd(item->Handle, 107);
                    break;
                case kCutOff:
                    queue.OnEnd(item->Handle, 108);
                    break;
                case kNoRight:
                    queue.OnStatus(item->Handle, -1320);
                    break;
                case kWriteFails:
                    queue.OnWriteFailed(item->Writer);
                    break;
                case kRefuseNext:
                    // With {kRefuseNext, 0}, {kEnd, 0}: row 0 finishes, row 1's start returns -1
                    // and fails it, refusals is back at 0, and row 2 starts within the same OnEnd.
                    owner.refusals = 1;
                    break;
            }
            // Counted from the states and compared with the queue's own count, so the two cannot
            // drift apart. A case without steps skips this and rests on its final states.
            int downloading = 0;
            for (int row = 0; row < queue.Count(); ++row)
                downloading += queue.Item(row)->State == kDownloading;
            EXPECT_LE(downloading, 1);
            EXPECT_EQ(queue.RunningCount(), downloading);
        }
        std::vector<int> states;
        for (int row = 0; row < queue.Count(); ++row) states.push_back(queue.Item(row)->State);
        EXPECT_EQ(states, c.states);
        // Makes sure the shown list shrank with the queue after a delete, and that textRow is a
        // valid index.
        ASSERT_EQ(owner.rows.size(), c.states.size());
        EXPECT_EQ(owner.rows[static_cast<size_t>(c.textRow)].status, c.text);
    }
}

TEST_F(DownloadQueueTest, TheLiveRowsAreStoredOnAddAndOnChangeAtMostOnceASecond) {
    queue_.Load(true);
    Add(8);
    EXPECT_EQ(business_.CallCount("SaveAllDownloadInfo"), 1);
    ASSERT_EQ(SavedNow().size(), 1u);
    EXPECT_EQ(SavedNow()[0].Status, kelda::kDownloading);
    EXPECT_EQ(SavedNow()[0].FilePath, queue_.Item(0)->Path);

    // The first store was at 50000 and it is now 50400, so 600 ms of the second remain. The add
    // and the pause both change the list, yet they ask for a single later store.
    owner_.tick += 400;
    Add(9);
    queue_.Pause({0});
    EXPECT_EQ(business_.CallCount("SaveAllDownloadInfo"), 1) << "within the second";
    EXPECT_EQ(owner_.laterMs, std::vector<uint64_t>{600}) << "put off once";
    // At 51000 the second is over. The store writes the list as it is now, so it holds both
    // changes: row 0 paused, and row 1 running in the slot that the pause freed.
    owner_.tick += 600;
    queue_.StoreDue();
    EXPECT_EQ(business_.CallCount("SaveAllDownloadInfo"), 2);
    const std::vector<KvDOMAIN::DownloadInfo> saved = SavedNow();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].Status, kelda::kPaused);
    EXPECT_EQ(saved[1].Status, kelda::kDownloading);

    // The second is long past, so the limit cannot be what holds the store back. Stopping no rows
    // leaves the list equal to the one last written.
    owner_.tick += 5000;
    queue_.Stop({});
    EXPECT_EQ(business_.CallCount("SaveAllDownloadInfo"), 2) << "the same list is not written";

    queue_.Close();
    EXPECT_EQ(queue_.Count(), 0);
    // A store after the close would put an empty list over the rows just kept.
    queue_.Stop({});
    EXPECT_EQ(business_.CallCount("SaveAllDownloadInfo"), 3) << "the close writes; nothing after";
}

// Saved rows come back in their states: a camera not known yet keeps its row under its
// identifier and waits, and a row naming a file that is not a download's is refused.
TEST_F(DownloadQueueTest, SavedRowsOfAnUnknownCameraWaitAndOnesNamingAnotherFileAreRefused) {
    const std::string notes = folder_.File("notes.txt");
    std::ofstream(notes) << "mine";
    // The entries share one recording time and differ in camera, status and path.
    auto saved = [](const char* camera, int status, const std::string& path) {
        KvDOMAIN::DownloadInfo entry;
        std::snprintf(entry.CameraId, sizeof entry.CameraId, "%s", camera);
        entry.StartTime = 1425715200;
        entry.EndTime = entry.StartTime + 600;
        entry.RecordSize = 100;
        std::snprintf(entry.FilePath, sizeof entry.FilePath, "%s", path.c_str());
        entry.Status = status;
        return entry;
    };
    {
        // The block releases the lock before the queue reads the table and before SavedNow takes
        // it again; a std::mutex cannot be locked twice by one thread.
        std::lock_guard<std::mutex> guard(business_.Lock());
        business_.Downloads = {saved(kOtherCamera, kelda::kDownloading, folder_.Path()),
                               saved(kCamera, kelda::kPaused, notes),
                               saved(kCamera, kelda::kWaiting, folder_.Path())};
    }
    queue_.Load(true);
    // Row 0 was saved as running but cannot start without its camera, and row 1 is refused.
    // Neither holds the slot, so the waiting row 2 starts although it is the lowest.
    EXPECT_EQ(States(),
              (std::vector<int>{kelda::kResumePending, kelda::kFailed, kelda::kDownloading}));
    ASSERT_EQ(owner_.rows.size(), 3u);
    EXPECT_EQ(owner_.rows[0].name, kOtherCamera);
    // A restored row shows this text with dots; a row resumed by a start while another runs shows
    // it without them.
    EXPECT_EQ(owner_.rows[0].status, "恢复下载中...");
    EXPECT_EQ(owner_.rows[1].status, "下载失败");
    EXPECT_EQ(Downloading(), 1);
    std::ifstream in(notes);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");
    // The unknown camera's row is kept in the table; the refused one is not live any more.
    const std::vector<KvDOMAIN::DownloadInfo> kept = SavedNow();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_STREQ(kept[0].CameraId, kOtherCamera);
    // The status is stored anew as the row's present state, not as the kDownloading it was read
    // with.
    EXPECT_EQ(kept[0].Status, kelda::kResumePending);

    // Known now, it takes the slot when the running one ends.
    AddCamera(business_, kOtherCamera, "yard");
    // Row 2 is the running one. Its end makes the queue look for the next row from the top, where
    // row 0 can now start; the failed row 1 stays as it is.
    queue_.OnEnd(queue_.Item(2)->Handle, 107);
    EXPECT_EQ(States(), (std::vector<int>{kelda::kDownloading, kelda::kFailed, kelda::kFinished}));
    // The camera's name has replaced the identifier shown while it was unknown.
    EXPECT_EQ(owner_.rows[0].name, "yard");
}

}  // namespace download_queue_test
