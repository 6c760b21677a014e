#pragma once
// The main of a benchmark that compares our code with a reference: it runs the registered
// benchmarks and prints the ratio of the two named ones against the target.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kvbench {

// Keeps the time of each benchmark so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    const std::map<std::string, double>& Times() const { return times_; }

private:
    std::map<std::string, double> times_;
};

// Runs the registered benchmarks into times (real time by function name); false when the
// arguments are not understood.
inline bool RunBenchmarks(int argc, char** argv, std::map<std::string, double>& times) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    times = reporter.Times();
    return true;
}

// Prints "<label>: <ours / reference> (target at most <target>)".
inline int RunAndPrintRatio(int argc, char** argv, const char* ours, const char* reference,
                            const std::string& label, double target) {
    std::map<std::string, double> times;
    if (!RunBenchmarks(argc, argv, times)) return 1;
    const auto a = times.find(ours);
    const auto b = times.find(reference);
    if (a == times.end() || b == times.end() || b->second <= 0) return 0;
    const double ratio = a->second / b->second;
    std::printf("%s: %.2f (target at most %.1f)%s\n", label.c_str(), ratio, target,
                ratio <= target ? "" : " OVER TARGET");
    return 0;
}

}  // namespace kvbench
