/*
 * Forwards the start-up's business calls to the BusinessManager singleton, which is looked up
 * afresh on each forward, so the class keeps no state. Results come back as the manager gave them,
 * without any check here. The three database openers first pass through a helper that turns a
 * read-only path into a writable buffer.
 */
#include "Client/App/CorvelLife.h"

#include <string>

#include "Business/BusinessManager.h"

namespace {

BusinessManager* Manager() { return BusinessManager::GetInstance(); }

// The business library takes writable path buffers.
long WithPath(const char* path, long (BusinessManager::*open)(char*)) {
    // A null path becomes an empty string, so the library still gets a terminated buffer.
    std::string copy = path != nullptr ? path : "";
    // The buffer ends with this call; its pointer is good only until the opener returns.
    return (Manager()->*open)(copy.data());
}

}  // namespace

IBusiness* CorvelLife::GetInstance() {
    // CTavrinApp::InitInstance asks here first and stops on null, before it uses the other
    // forwards.
    BusinessManager* manager = Manager();
    return manager == nullptr ? nullptr : manager->GetBusinessHandle();
}
void CorvelLife::InitDebugLog() { Manager()->InitDebugLog(); }
void CorvelLife::UnInitDebugLog() { Manager()->UnInitDebugLog(); }
long CorvelLife::OpenLocalDB(const char* path) { return WithPath(path, &BusinessManager::OpenLocalDB); }
long CorvelLife::OpenLocalLogDB(const char* path) {
    return WithPath(path, &BusinessManager::OpenLocalLogDB);
}
long CorvelLife::OpenVideoComparerDB(const char* path) {
    return WithPath(path, &BusinessManager::OpenVideoComparerDB);
}
long CorvelLife::CloseLocalDB() { return Manager()->CloseLocalDB(); }
long CorvelLife::CloseLocalLogDB() { return Manager()->CloseLocalLogDB(); }
long CorvelLife::CloseVideoComparerDB() { return Manager()->CloseVideoComparerDB(); }
long CorvelLife::Init() { return Manager()->Init(); }
long CorvelLife::UnInit() { return Manager()->UnInit(); }
void CorvelLife::UnInstance() { BusinessManager::UnInstance(); }
long CorvelLife::RequestChangePW(const char* password, bool& changed) {
    return Manager()->RequestChangePW(password, changed);
}
long CorvelLife::QueryAssetDir() { return Manager()->QueryAssetDir(); }
