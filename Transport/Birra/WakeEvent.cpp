#include "Transport/Birra/WakeEvent.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

WakeEvent::WakeEvent() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeEvent::~WakeEvent() {
    if (fd_ >= 0) close(fd_);
}

void WakeEvent::Signal() {
    const uint64_t one = 1;
    if (write(fd_, &one, sizeof(one)) < 0) {
        // The counter is already far above zero: the event is signalled either way.
    }
}

void WakeEvent::Reset() {
    uint64_t value;
    while (read(fd_, &value, sizeof(value)) > 0) {
    }
}
