#pragma once
// An eventfd that a thread blocked in poll watches beside its socket, so that stopping it
// never waits out a poll timeout. Once signalled it stays readable.
class WakeEvent {
public:
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    void Signal();
    void Reset();
    int Fd() const { return fd_; }

private:
    int fd_;
};
