// Opening and closing the settings dialog with every installed family, against a bare
// dialog holding a plain font combo box, in the same run; prints the ratios.
#include "options/fontlist.h"
#include "options/settingsdialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontComboBox>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
// Counts the paints a widget gets.
class PaintWatch : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void waitForPaint(QWidget* w)
{
    PaintWatch watch;
    w->installEventFilter(&watch);
    for (int i = 0; i < 10000 && watch.paints == 0; ++i)
        QCoreApplication::processEvents();
    w->removeEventFilter(&watch);
    if (watch.paints == 0) std::fprintf(stderr, "never painted\n");
}

void openClose(QDialog& d, QComboBox* combo, bool dropDown)
{
    d.show();
    waitForPaint(combo);
    if (dropDown) {
        combo->showPopup();
        waitForPaint(combo->view()->viewport());
        combo->hidePopup();
    }
    d.close();
    QCoreApplication::processEvents();
}

void BM_OptionsDialog(benchmark::State& state)
{
    for (auto _ : state) {
        SettingsDialog d;
        d.setLook([&] {
            Settings::Look l = d.look();
            l.labelFace = QStringLiteral("DejaVu Sans");
            return l;
        }());
        openClose(d, d.fontList(), state.range(0) != 0);
    }
    state.counters["families"] = double(outlineFamilies().size());
}

void BM_PlainFontCombo(benchmark::State& state)
{
    for (auto _ : state) {
        QDialog d;
        d.resize(640, 230);
        auto* combo = new QFontComboBox(&d);
        combo->setGeometry(411, 30, 203, 26);
        combo->setCurrentFont(QFont(QStringLiteral("DejaVu Sans")));
        openClose(d, combo, state.range(0) != 0);
    }
}

// Repeated, and the best repetition kept for the ratio: the machine is shared and noisy.
BENCHMARK(BM_OptionsDialog)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PlainFontCombo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Keeps each run's time per iteration to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> perIteration; // best repetition
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations <= 0) continue;
            // Processor time: less disturbed than wall time by other work on the machine.
            const double t = r.cpu_accumulated_time / double(r.iterations);
            const std::string name = r.run_name.function_name + "/" + r.run_name.args;
            auto it = perIteration.find(name);
            if (it == perIteration.end() || t < it->second) perIteration[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Interleave the repetitions of both sides so that a burst of load hits both alike.
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* arg : {"0", "1"}) {
        const std::string ours = std::string("BM_OptionsDialog/") + arg;
        const std::string plain = std::string("BM_PlainFontCombo/") + arg;
        if (reporter.perIteration.count(ours) && reporter.perIteration.count(plain))
            std::printf("ratio of best CPU times, %s (%s): %.2f (goal < 2)\n",
                        arg[0] == '0' ? "closed list" : "list dropped down", ours.c_str(),
                        reporter.perIteration[ours] / reporter.perIteration[plain]);
    }
    benchmark::Shutdown();
    return 0;
}
