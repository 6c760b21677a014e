#pragma once
// The real business manager logged in to the test platform on loopback, for the tests and
// benchmarks of window code. Its net interface binds the players of the program folder: test
// programs live outside it.
#include <string>
#include <utility>

#include "Business/BusinessManager.h"
#include "Business/NetInterfaceFactory.h"
#include "Business/QuilloNetInterface.h"

namespace kvplatformsession {

class ProgramFolderFactory : public QuilloNetInterfaceFactory {
public:
    explicit ProgramFolderFactory(std::string programFolder)
        : root_(std::move(programFolder) + "/") {}
    long Init(char*) override { return QuilloNetInterfaceFactory::Init(root_.data()); }

private:
    std::string root_;
};

// Logout, the net interface and the business manager itself go.
inline void LogOut(BusinessManager* business) {
    if (!business) return;
    business->Logout();
    business->DestroyServer();
    business->UnInit();
    BusinessManager::UnInstance();
}

// Init, the net interface on loopback and the login; null when a step fails, with what the
// steps before it made undone: a manager left behind would keep the net interface and the
// factory of the failed test for the next one.
inline BusinessManager* LogIn(int sipPort, const char* user, const char* password) {
    BusinessManager* business = BusinessManager::GetInstance();
    if (business->Init() != 0) {
        BusinessManager::UnInstance();
        return nullptr;
    }
    if (business->CreateServer(1, 0, "127.0.0.1", 0) != 0 ||
        business->Login("127.0.0.1", sipPort, user, password) < 0) {
        LogOut(business);
        return nullptr;
    }
    return business;
}

}  // namespace kvplatformsession
