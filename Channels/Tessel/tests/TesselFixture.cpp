#include "Channels/Tessel/tests/TesselFixture.h"

namespace kvtesseltest {

TesselFixture::TesselFixture(int transport, double pace) : transport_(transport), pace_(pace) {}

TesselFixture::~TesselFixture() {
    CTessel::DestroyTessel(tessel_);
    probe_.Close();
    platform_.reset();
    CTessel::UnInit();
}

bool TesselFixture::Start(std::string* error) {
    kvtest::PlatformOptions options;
    options.users[kUser] = kPassword;
    options.pace = pace_;
    platform_ = std::make_unique<kvtest::TestPlatform>(options);
    if (!platform_->Start(error)) return false;
    if (CTessel::Init() != 0) {
        *error = "Init failed";
        return false;
    }
    long err = 0;
    tessel_ = CTessel::CreateTessel(transport_, 0, "127.0.0.1", 0, &err);
    if (tessel_ == nullptr) {
        *error = "CreateTessel " + std::to_string(err);
        return false;
    }
    return tessel_->SetNotifier(&probe_) == 0;
}

long TesselFixture::Login() {
    // The login limit at its real length: a loaded machine can take longer than the scaled one
    // for the challenge and its answer, and no test here waits it out.
    SokelTime::ScopedScale whole(1.0);
    return tessel_->Login("127.0.0.1", platform_->SipPort(), kUser, kPassword, 2);
}

}  // namespace kvtesseltest
