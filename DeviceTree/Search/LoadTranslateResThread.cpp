/*
 * Runs the shared letters table's Load on a worker; StartLoading joins an ended run before
 * starting another and counts "already running" as success.
 */
#include "DeviceTree/Search/LoadTranslateResThread.h"

CLoadTranslateResThread::CLoadTranslateResThread() : table_(CLettersManager::GetInstance()) {}

CLoadTranslateResThread::~CLoadTranslateResThread() { Join(); }

bool CLoadTranslateResThread::StartLoading() {
    if (IsRunning()) return true;
    Join();
    const int rc = Start();
    return rc == 0 || rc == kErrAlreadyRunning;
}

int CLoadTranslateResThread::Run() {
    LeaveStartLock();
    table_->Load();
    return 0;
}
