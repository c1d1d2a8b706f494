#pragma once

// Side-by-side timing for the benchmarks: every side runs once per repetition, in turns
// (the starting side moves on each repetition), so that load from elsewhere on the machine
// falls on all sides alike. Each side may have an untimed set-up that runs right before it.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
// Winsock's header first, as it brings in windows.h: a benchmark's socket or libcurl header
// after this one takes it as it must come.
#include <winsock2.h>

#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace wc::bench {

// Rows to measure: the first command-line argument, else `fallback`.
inline int rowsFromArgs(int argc, char** argv, int fallback) {
    return argc > 1 ? std::atoi(argv[1]) : fallback;
}

// Repetitions per comparison: WC_BENCH_REPS, else `fallback`.
inline int repetitions(int fallback = 5) {
    const int reps = qEnvironmentVariableIntValue("WC_BENCH_REPS");
    return reps > 0 ? reps : fallback;
}

#ifdef _WIN32
// The process's memory as Windows counts it: the working set is what is resident.
inline PROCESS_MEMORY_COUNTERS memoryCounters() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

inline double residentMb() {
    return double(memoryCounters().WorkingSetSize) / (1024 * 1024);
}

// Windows keeps one peak for the process's whole life: after the first resetPeak() the figure is
// the highest since the start, not since the reset.
inline double peakMb() {
    return double(memoryCounters().PeakWorkingSetSize) / (1024 * 1024);
}

inline void resetPeak() {}
#else
// A figure of the process's memory in MB, as the operating system counts it.
inline double statusMb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field) {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

inline double residentMb() {
    return statusMb("VmRSS:");
}

// The highest resident memory since the start or the last resetPeak().
inline double peakMb() {
    return statusMb("VmHWM:");
}

inline void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
#endif

// CPU time of this process in ms: on a loaded machine it shows the work itself, where the
// elapsed time also holds the waits for a core (and, for the database, the server's share).
inline double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

#ifndef _WIN32
// CPU time in ms of the child processes that have ended and been waited for.
inline double childrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}
#endif

// Whether WC_BENCH_SIDES leaves sides out, so that what compares the sides' results has some of
// them missing.
inline bool sidesLeftOut() {
    return !qEnvironmentVariableIsEmpty("WC_BENCH_SIDES");
}

class Comparison {
public:
    explicit Comparison(QString title) : title_(std::move(title)) {}

    // Where the CPU column's time comes from (this process's by default), and what it says.
    Comparison& cpuFrom(std::function<double()> clock, QString whose) {
        cpuClock_ = std::move(clock);
        cpuWhose_ = std::move(whose);
        return *this;
    }

    // The first side added is the baseline the others are compared with.
    Comparison& add(QString name, std::function<void()> work, std::function<void()> setUp = {}) {
        sides_.push_back({std::move(name), std::move(work), std::move(setUp), {}, {}});
        return *this;
    }

    void run(int reps) {
        std::vector<Side*> sides = chosenSides();
        if (sides.empty())
            return;
        for (int r = 0; r < reps; ++r) {
            for (size_t i = 0; i < sides.size(); ++i) {
                Side& side = *sides[(i + size_t(r)) % sides.size()];
                if (side.setUp)
                    side.setUp();
                QElapsedTimer clock;
                const double cpu = cpuClock_();
                clock.start();
                side.work();
                side.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
                side.cpuMs.push_back(cpuClock_() - cpu);
            }
        }
        print(sides);
    }

    // Of a side left out by WC_BENCH_SIDES: not a number.
    double median(int side) const { return medianOf(sides_.at(size_t(side)).ms); }
    double cpuMedian(int side) const { return medianOf(sides_.at(size_t(side)).cpuMs); }

private:
    struct Side {
        QString name;
        std::function<void()> work;
        std::function<void()> setUp;
        std::vector<double> ms;
        std::vector<double> cpuMs;
    };

    // WC_BENCH_SIDES keeps only the sides whose names hold one of its |-separated parts, e.g. to
    // profile one side alone; the baseline is then the first side kept.
    std::vector<Side*> chosenSides() {
        const QStringList only = qEnvironmentVariable("WC_BENCH_SIDES").split(u'|', Qt::SkipEmptyParts);
        std::vector<Side*> sides;
        for (Side& side : sides_)
            if (only.isEmpty() || std::any_of(only.begin(), only.end(),
                                              [&](const QString& part) { return side.name.contains(part); }))
                sides.push_back(&side);
        return sides;
    }

    static double medianOf(std::vector<double> v) {
        if (v.empty())
            return std::numeric_limits<double>::quiet_NaN();
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    void print(const std::vector<Side*>& sides) const {
        std::printf("\n%s  (%zu repetitions, sides in turns)\n", qPrintable(title_),
                    sides.front()->ms.size());
        std::printf("  %-52s %10s %10s %10s %12s %10s\n",
                    qPrintable(QStringLiteral("side (elapsed time; cpu: %1)").arg(cpuWhose_)), "median ms",
                    "min ms", "x baseline", "cpu median", "cpu x");
        const double base = medianOf(sides.front()->ms);
        const double baseCpu = medianOf(sides.front()->cpuMs);
        for (const Side* side : sides) {
            const double m = medianOf(side->ms);
            const double cpu = medianOf(side->cpuMs);
            std::printf("  %-52s %10.2f %10.2f %10.2f %12.2f %10.2f\n", qPrintable(side->name), m,
                        *std::min_element(side->ms.begin(), side->ms.end()), m / base, cpu,
                        baseCpu > 0 ? cpu / baseCpu : 0.0);
        }
        std::fflush(stdout);
    }

    QString title_;
    std::vector<Side> sides_;
    std::function<double()> cpuClock_ = cpuMs;
    QString cpuWhose_ = QStringLiteral("this process");
};

} // namespace wc::bench
