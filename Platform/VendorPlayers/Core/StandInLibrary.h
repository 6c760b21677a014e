#pragma once
// What each stand-in library does around every call: record it with its arguments, give a
// forced answer instead, find the port, and answer in the vendor's terms (Port::kYes and
// Port::kNo: 1 and 0 for some vendors, 0 and -1 for others). Ports are made on first use when
// Port::kMadeOnFirstUse, else only by the library's own calls that make them. Nothing thrown
// inside leaves a library: the call answers failure.
#include <memory>
#include <optional>

#include "Platform/VendorPlayers/Core/CallLog.h"
#include "Platform/VendorPlayers/Core/PortTable.h"

namespace vpcore {

template <typename Port>
class StandInLibrary {
public:
    static PortTable<Port>& Ports() {
        // Never destroyed: callers may still reach their ports while the process exits.
        static auto* ports = new PortTable<Port>();
        return *ports;
    }

    // Records the call; a forced answer replaces what the call would do.
    template <typename... Args>
    static std::optional<long> Enter(const char* name, long port, const Args&... args) {
        auto forced = CallLog::Instance().Enter(name, port, args...);
        if (!forced) return std::nullopt;
        if (forced->lastError >= 0) {
            if (auto p = Ports().Find(port))
                p->SetLastError(static_cast<uint32_t>(forced->lastError));
        }
        return forced->answer;
    }

    // Lets the port go. Refused, with the order error, in one of the port's own callbacks:
    // the port's player would have to wait for the thread the callback runs on.
    static bool Release(long port) {
        auto p = Ports().Find(port);
        if (!p) return false;
        if (p->OnOwnThread()) return p->Fail(p->Errors().order);
        return Ports().Remove(port) != nullptr;
    }

    static std::shared_ptr<Port> Lookup(long port) {
        if constexpr (Port::kMadeOnFirstUse) return Ports().Get(port);
        return Ports().Find(port);
    }

    // The port when it has a file or stream open; otherwise null, with its last error set.
    static std::shared_ptr<Port> Open(long port) {
        auto p = Lookup(port);
        if (p && !p->IsOpen()) {
            p->Fail(p->Errors().order);
            return nullptr;
        }
        return p;
    }

    // op(Port&) -> bool, on any port in range.
    template <typename Op, typename... Args>
    static long Call(const char* name, long port, Op op, const Args&... logged) {
        return Guarded(Port::kNo, [&] {
            if (auto forced = Enter(name, port, logged...)) return *forced;
            auto p = Lookup(port);
            return p && op(*p) ? Port::kYes : Port::kNo;
        });
    }

    // op(Port&) -> bool, on a port with a file or stream open.
    template <typename Op, typename... Args>
    static long CallOpen(const char* name, long port, Op op, const Args&... logged) {
        return Guarded(Port::kNo, [&] {
            if (auto forced = Enter(name, port, logged...)) return *forced;
            auto p = Open(port);
            return p && op(*p) ? Port::kYes : Port::kNo;
        });
    }

    // op(Port&) -> a value; otherwise `none`.
    template <typename Op, typename... Args>
    static long Value(const char* name, long port, long none, Op op, const Args&... logged) {
        return Guarded(none, [&] {
            if (auto forced = Enter(name, port, logged...)) return *forced;
            auto p = Lookup(port);
            return p ? static_cast<long>(op(*p)) : none;
        });
    }

    template <typename Op, typename... Args>
    static long ValueOpen(const char* name, long port, long none, Op op, const Args&... logged) {
        return Guarded(none, [&] {
            if (auto forced = Enter(name, port, logged...)) return *forced;
            auto p = Open(port);
            return p ? static_cast<long>(op(*p)) : none;
        });
    }

    // Calls that name no port.
    template <typename Op, typename... Args>
    static long Global(const char* name, Op op, const Args&... logged) {
        return Guarded(Port::kNo, [&] {
            if (auto forced = CallLog::Instance().Enter(name, logged...)) return forced->answer;
            return static_cast<long>(op());
        });
    }

private:
    template <typename Body>
    static long Guarded(long failure, Body body) {
        try {
            return body();
        } catch (...) {
            return failure;
        }
    }
};

}  // namespace vpcore
