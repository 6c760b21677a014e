#pragma once
// quick_exit skips the sanitizers' own checks at exit: LeakSanitizer's leak check runs from an
// atexit handler, and ThreadSanitizer sets its failing exit code there. A program that ends by
// quick_exit registers this check instead, so that a leak or a race still fails its run.
// Outside sanitized builds it does nothing.
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_TEST_ASAN 1
#endif
#if __has_feature(thread_sanitizer)
#define KV_TEST_TSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KV_TEST_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__)
#define KV_TEST_TSAN 1
#endif

#if defined(KV_TEST_ASAN) || defined(KV_TEST_TSAN)
#include <atomic>
#include <cstdio>
#endif
#if defined(KV_TEST_ASAN)
#include <sanitizer/lsan_interface.h>
#endif

namespace kvclienttest {

#if defined(KV_TEST_ASAN) || defined(KV_TEST_TSAN)
inline std::atomic<int> g_sanitizerReports{0};
#endif

inline void CheckSanitizersAtQuickExit() {
#if defined(KV_TEST_ASAN) || defined(KV_TEST_TSAN)
    std::at_quick_exit([] {
#if defined(KV_TEST_ASAN)
        // The sanitizers' usual exit code for a leak.
        if (__lsan_do_recoverable_leak_check() != 0) std::_Exit(23);
#endif
        // ThreadSanitizer's usual exit code for a run with reports; it goes on after each.
        if (g_sanitizerReports.load() != 0) std::_Exit(66);
    });
#endif
}

}  // namespace kvclienttest

#if defined(KV_TEST_ASAN) || defined(KV_TEST_TSAN)
// The sanitizer runtimes call this once per report; it replaces their default, which only
// prints the line. Weak, so that every file of a program may include it.
extern "C" [[gnu::weak]] void __sanitizer_report_error_summary(const char* summary) {
    kvclienttest::g_sanitizerReports.fetch_add(1);
    std::fprintf(stderr, "%s\n", summary);
}
#endif
