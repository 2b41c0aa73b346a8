/*
 * Supplies main() as a macro that a benchmark program expands at its end, with an argument that
 * picks the kind of Qt application object.
 */
#pragma once
// The main of the benchmark programs: an application object first (widgets
// offscreen when `ablakokkal`), then every registered benchmark.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#ifdef QT_WIDGETS_LIB
#include <QApplication>
using ZskBenchAblakos = QApplication;
#else
using ZskBenchAblakos = QCoreApplication;
#endif

#include <memory>

// Both variables are set before the application object exists, because Qt picks its platform
// plugin while QApplication is being constructed. The unique_ptr keeps that object alive until
// main returns, so it outlasts the benchmarks. Without QT_WIDGETS_LIB both arms create a
// QCoreApplication.
#define ZSK_BENCH_MAIN(ablakokkal)                                                   \
    int main(int argc, char **argv)                                                  \
    {                                                                                \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                     \
        qputenv("XDG_CONFIG_HOME", QByteArray("/nonexistent-zsk-bench"));           \
        std::unique_ptr<QCoreApplication> app(ablakokkal ? new ZskBenchAblakos(argc, argv) \
                                                         : new QCoreApplication(argc, argv)); \
        ::benchmark::Initialize(&argc, argv);                                        \
        ::benchmark::RunSpecifiedBenchmarks();                                       \
        ::benchmark::Shutdown();                                                     \
        return 0;                                                                    \
    }
