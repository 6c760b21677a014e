#pragma once
// Keeps sending the hole-punch datagram towards a stream's media server until its first media
// arrive, so that the path from the server is opened from this side.
#include <condition_variable>
#include <memory>
#include <mutex>

#include "Common/Domain/InetAddress.h"
#include "Common/Technic/MyThread.h"

class CAVConnector;

class CMakeHoleThread : public MyThread {
public:
    explicit CMakeHoleThread(std::shared_ptr<CAVConnector> connector);
    ~CMakeHoleThread() override;

    // True when running (already, or now).
    bool Start(const KvDOMAIN::InetAddress& destination);
    // Wakes the body's wait at once and waits for it to end.
    void Stop();
    // Datagrams sent so far (tests).
    int SentCount() const;

protected:
    int Run() override;

private:
    const std::shared_ptr<CAVConnector> connector_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    bool stopRequested_ = false;         // guarded by lock_
    KvDOMAIN::InetAddress destination_;  // guarded by lock_
    int sent_ = 0;                       // guarded by lock_
};
