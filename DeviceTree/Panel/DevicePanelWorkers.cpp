/*
 * Runs the loader, the keyword searcher and the letters table around one tree and passes work
 * between their threads. A load empties the tree first and then starts the loader and the letters
 * table one after the other. A search stores its lower-cased keyword under search_lock_, and that
 * stored text is what makes older searches give up: it is compared while the cameras are walked
 * and once more on the GUI thread before rows are shown.
 */
#include "DeviceTree/Panel/DevicePanelWorkers.h"

#include "DeviceTree/Loaders/RsrcTreeGuarder.h"
#include "DeviceTree/Panel/DataNoticeForwarder.h"
#include "DeviceTree/Panel/DevicePanelTree.h"
#include "DeviceTree/Search/KeywordRules.h"
#include "DeviceTree/Search/LoadTranslateResThread.h"
#include "DeviceTree/Search/SerchKeyWordThread.h"

CDevicePanelWorkers::CDevicePanelWorkers(CDevicePanelTree& contents, IBusiness* business,
                                         std::function<void(const Rows&)> showRows)
    : contents_(contents),
      business_(business),
      showRows_(std::move(showRows)),
      shows_counts_(contents.ShowsCounts()),
      letters_(std::make_unique<CLoadTranslateResThread>()),
      searcher_(std::make_unique<CSerchKeyWordThread>()),
      loader_(std::make_unique<CRsrcTreeGuarder>()) {
    loader_->receiver = &contents_;
    loader_->business = business_;
    searcher_->callback = &CDevicePanelWorkers::SearchCallback;
    searcher_->userData = this;
}

CDevicePanelWorkers::~CDevicePanelWorkers() { Stop(); }

void CDevicePanelWorkers::Stop() {
    // Raised before the loader is stopped, so that a build under way already has its reason to end
    // early when loader_->Stop() is called.
    contents_.closing = true;
    loader_->Stop();
    searcher_->Cancel();
    letters_->Wait();
}

void CDevicePanelWorkers::StartLoad() {
    // Read again for each load, so that FollowCountSetting compares with the setting as it stood
    // when this load began.
    shows_counts_ = contents_.ShowsCounts();
    contents_.Clear();
    loader_->StartLoad();
    letters_->StartLoading();
}

void CDevicePanelWorkers::Search(const std::string& text) {
    const std::string lowered = LowerGbk(text);
    {
        std::lock_guard<std::mutex> guard(search_lock_);
        // An empty keyword is stored too: it starts no search, but it stops the one running and
        // makes ShowRows drop rows already posted.
        search_text_ = lowered;
    }
    if (!lowered.empty()) searcher_->Search(lowered, 1);
}

bool CDevicePanelWorkers::IsSearching() const { return searcher_->IsSearching(); }

void CDevicePanelWorkers::FollowCountSetting() {
    const bool counts = contents_.ShowsCounts();
    if (counts == shows_counts_) return;
    // Updated before the post, so a second call ahead of the relabelling queues nothing more.
    shows_counts_ = counts;
    gui_.Post([this] { contents_.RelabelGroups(); });
}

long CDevicePanelWorkers::OnDataUpdate(UpdateDataType* event) {
    if (!contents_.closing) ForwardDataNotice(business_, event, DataNoticeTargets{}.Into(*loader_));
    return 0;
}

// The search thread takes its view of the cameras under the tree's lock and stops as soon as a
// newer keyword was typed; the rows are shown on the GUI thread.
int CDevicePanelWorkers::SearchCallback(const char* keyword, unsigned char,
                                        const std::atomic<unsigned char>* stop, void* user) {
    auto* workers = static_cast<CDevicePanelWorkers*>(user);
    if (workers == nullptr || keyword == nullptr) return 0;
    const std::string word = keyword;
    // While the table is null the test below refuses every name, and the search posts empty rows.
    const auto letters = workers->letters_->Table();
    Rows rows = workers->contents_.FindCameras(
        [&](const std::string& name) {
            return letters != nullptr && SubstringRuleMatches(*letters, word, name);
        },
        [&] {
            std::lock_guard<std::mutex> guard(workers->search_lock_);
            return stop->load() != 0 || workers->search_text_ != word;
        });
    workers->gui_.Post(
        [workers, word, rows = std::move(rows)] { workers->ShowRows(word, rows); });
    return 0;
}

void CDevicePanelWorkers::ShowRows(const std::string& keyword, const Rows& rows) {
    {
        std::lock_guard<std::mutex> guard(search_lock_);
        if (keyword != search_text_) return;  // a newer keyword's rows come later
    }
    if (showRows_) showRows_(rows);
}
