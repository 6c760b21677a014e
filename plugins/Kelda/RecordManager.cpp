#include "plugins/Kelda/RecordManager.h"

#include <map>
#include <mutex>

#include "plugins/Kelda/KeldaModule.h"
#include "plugins/Kelda/Panel/DlgRecordManager.h"

CRecordManager::CRecordManager(IBusiness* business, IUIManager* host)
    : business_(business), host_(host) {}

CRecordManager::~CRecordManager() {
    if (page_ != nullptr && pageAlive_.isNull()) {
        (void)page_.release();  // gone with the host's window
        return;
    }
    DestroyPage();
}

bool CRecordManager::CreatePage(HWND parent, const RECT& rect) {
    CWnd* parentWnd = CWnd::FromHandle(parent);
    if (parentWnd == nullptr) return false;
    if (page_ != nullptr && pageAlive_.isNull()) (void)page_.release();  // went with its host
    if (page_ == nullptr) {
        page_ = std::make_unique<CDlgRecordManager>();
        pageAlive_ = page_->GetQWidget();
        page_->SetBusiness(business_, host_);
        page_->SetSkinModule(kelda::SkinModule());
    }
    if (page_->GetSafeHwnd() == 0 && !page_->Create(parentWnd)) return false;
    page_->MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return true;
}

void CRecordManager::DestroyPage() {
    if (page_ != nullptr && !pageAlive_.isNull() && page_->GetSafeHwnd() != 0)
        page_->DestroyWindow();
}

bool CRecordManager::HasWindow() const {
    return page_ != nullptr && !pageAlive_.isNull() && page_->GetSafeHwnd() != 0;
}

namespace kelda {
namespace {

struct Handles {
    std::mutex lock;
    std::map<int, std::unique_ptr<CRecordManager>> managers;  // guarded by lock
    int last = 0;                                             // guarded by lock
};

Handles& TheHandles() {
    static Handles handles;
    return handles;
}

}  // namespace

int AddRecordManager(std::unique_ptr<CRecordManager> manager) {
    Handles& h = TheHandles();
    std::lock_guard<std::mutex> guard(h.lock);
    h.managers[++h.last] = std::move(manager);
    return h.last;
}

CRecordManager* FindRecordManager(int handle) {
    if (handle <= 0) return nullptr;
    Handles& h = TheHandles();
    std::lock_guard<std::mutex> guard(h.lock);
    auto found = h.managers.find(handle);
    return found == h.managers.end() ? nullptr : found->second.get();
}

std::unique_ptr<CRecordManager> TakeRecordManager(int handle) {
    Handles& h = TheHandles();
    std::lock_guard<std::mutex> guard(h.lock);
    auto found = h.managers.find(handle);
    if (found == h.managers.end()) return nullptr;
    std::unique_ptr<CRecordManager> taken = std::move(found->second);
    h.managers.erase(found);
    return taken;
}

}  // namespace kelda
