// Start-up to the first paint of the main window, each start a new process, beside a minimal Qt
// Widgets program built the same way (same compiler flags, same Qt, same platform plugin).
// Both start with warm file caches: the figure is the program's own start-up work.
// usage: bench_startup [starts]   (default: WC_BENCH_REPS, else 5; a few more give steadier medians)
#include "common/Sides.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace {

void start(const QString& program) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, {});
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "bench_startup: %s did not reach its first paint\n", qPrintable(program));
        std::abort();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QDir here(QCoreApplication::applicationDirPath());
    const QString minimal = here.filePath(QStringLiteral("bench_startup_minimal"));
    const QString program = here.filePath(QStringLiteral("bench_startup_program"));
    const int starts = wc::bench::rowsFromArgs(argc, argv, wc::bench::repetitions(9));
    start(minimal); // the first start of all pays for loading the shared libraries from disk
    start(program);
    wc::bench::Comparison(QStringLiteral("start-up to the first paint of the main window (platform %1)")
                              .arg(qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default"))))
        .cpuFrom(wc::bench::childrenCpuMs, QStringLiteral("the started process"))
        .add("minimal Qt Widgets program", [&] { start(minimal); })
        .add("program", [&] { start(program); })
        .run(starts);
    return 0;
}
