// Cost of the panels' repaints with their key region, against a plain fill of the image.
// Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_modes
#include "app/application.h"
#include "modes/axespanel.h"
#include "modes/keypainter.h"
#include "modes/maskpanel.h"
#include "modes/timelinepanel.h"

#include <QApplication>
#include <QBackingStore>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{
// Points at a local of main, assigned before the benchmarks run. shown() dereferences it
// unchecked, so no panel can be made earlier.
Application* g_app = nullptr;

const QSize kSizes[] = {QSize(1920, 1080), QSize(3840, 2160)};

// A panel on show as a window of its own, so that its repaints reach a window's buffer.
template <class Panel> std::unique_ptr<Panel> shown(QSize size)
{
    auto p = std::make_unique<Panel>(g_app->settings());
    // resize() is held within a widget's maximum size, so the limit is raised first: 7680 x 4320
    // leaves room for both test sizes.
    p->setMaximumSize(kSizes[1] * 2);
    p->resize(size);
    p->show();
    // Lets the window's first show and paint events run here, outside the timed loops.
    QCoreApplication::processEvents();
    return p;
}

// The panel's pixels as its window shows them.
const QImage& windowBuffer(QWidget& w)
{
    // The cast is unchecked: it relies on the window's buffer being a QImage, as it is on the
    // offscreen platform that main sets.
    return *static_cast<const QImage*>(w.backingStore()->paintDevice());
}

void BM_PlainFill(benchmark::State& state)
{
    QImage img(kSizes[state.range(0)], QImage::Format_RGB32);
    quint32 c = 0;
    for (auto _ : state) {
        // One write per pixel is the yardstick for the whole repaints: 2,073,600 pixels at 1080p
        // and four times that at 4K.
        img.fill(c++);
        benchmark::DoNotOptimize(img.constBits());
    }
}

// One step of a drag: moving the opening, or moving its right edge.
void BM_MaskDragStep(benchmark::State& state)
{
    auto shownPanel = shown<MaskPanel>(kSizes[state.range(0)]);
    MaskPanel& p = *shownPanel;
    p.setOpening(QRect(400, 300, 500, 400));
    p.redraw(true);
    const bool edge = state.range(1);
    int dir = 1;
    for (auto _ : state) {
        // Flipping the sign each time makes every second step undo the one before, so the opening
        // doesn't drift however many iterations run. From a left edge of 400 a move asks for 397,
        // then 400 again; from a right() of 899 the edge drag asks for 896, then 899.
        dir = -dir;
        QRect opening = p.opening();
        if (edge)
            opening.setRight(opening.right() + 3 * dir);
        else
            opening.translate(3 * dir, 2 * dir);
        p.setOpening(opening);
        p.redraw(false);
        benchmark::DoNotOptimize(p.keyRegion().rectCount());
    }
}

// What a drag step would cost with a whole repaint and a whole rescan of the image.
void BM_MaskWholePaintAndShape(benchmark::State& state)
{
    auto shownPanel = shown<MaskPanel>(kSizes[state.range(0)]);
    MaskPanel& p = *shownPanel;
    p.setOpening(QRect(400, 300, 500, 400));
    for (auto _ : state) {
        p.redraw(true);
        // The panel is its own window here, so its rect() is also its place in the window's
        // buffer.
        const QRegion key = scanKeyRegion(windowBuffer(p), p.rect());
        benchmark::DoNotOptimize(key.rectCount());
    }
}

void BM_ReperesBandChange(benchmark::State& state)
{
    auto shownPanel = shown<AxesPanel>(kSizes[state.range(0)]);
    AxesPanel& p = *shownPanel;
    p.setModeGroup(ModeGroup::Axes);
    p.setAxisKind(AxisKind::Space);
    p.setMarkerWidth(100);
    p.redraw(true);
    int dir = 1;
    for (auto _ : state) {
        dir = -dir;
        // The widths asked for alternate between 95 and 100, so each pass has a real change to
        // draw.
        p.setMarkerWidth(p.markerWidth() + 5 * dir);
        p.redraw(false);
        benchmark::DoNotOptimize(p.keyRegion().rectCount());
    }
}

template <class Panel> void BM_WholeRepaint(benchmark::State& state)
{
    auto shownPanel = shown<Panel>(kSizes[state.range(0)]);
    Panel& p = *shownPanel;
    const ModeGroup group =
        std::is_same_v<Panel, TimelinePanel> ? ModeGroup::Time : ModeGroup::Axes;
    // The second argument matters to TimelinePanel alone: 1 is vertical, 0 horizontal. The mask
    // takes no axis and the axes panel takes Space.
    const AxisKind kind =
        std::is_same_v<Panel, TimelinePanel>
            ? (state.range(1) ? AxisKind::TimeVertical : AxisKind::TimeHorizontal)
            : (std::is_same_v<Panel, MaskPanel> ? AxisKind::None : AxisKind::Space);
    p.setModeGroup(group);
    p.setAxisKind(kind);
    for (auto _ : state) {
        p.redraw(true);
        benchmark::DoNotOptimize(p.keyRegion().rectCount());
    }
}
} // namespace

BENCHMARK(BM_PlainFill)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// Runs all four pairs of size (0 is 1080p, 1 is 4K) and drag (0 moves, 1 pulls the edge). The
// arguments become part of the run's name, as in BM_MaskDragStep/1/0, which Finalize looks up by
// its exact text.
BENCHMARK(BM_MaskDragStep)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaskWholePaintAndShape)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReperesBandChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_WholeRepaint, MaskPanel)->Args({1, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_WholeRepaint, AxesPanel)->Args({1, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_WholeRepaint, TimelinePanel)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

namespace
{
// Prints the ratios the goals are stated in, from the runs just made.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Times are in each benchmark's own unit; all are registered in microseconds, so they
        // divide directly.
        for (const Run& r : runs)
            if (!r.error_occurred) m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // A run that failed or was filtered out counts as 0, and ratio then prints no line for it,
        // which also avoids dividing by zero.
        auto t = [&](const char* n) { return m_times.count(n) ? m_times[n] : 0.0; };
        auto ratio = [&](const char* what, const char* a, const char* b) {
            if (t(a) > 0 && t(b) > 0) std::printf("%-58s %8.3f\n", what, t(a) / t(b));
        };
        std::printf("\nRatios\n");
        ratio("drag step (move) 4K / 1080p", "BM_MaskDragStep/1/0", "BM_MaskDragStep/0/0");
        ratio("drag step (edge) 4K / 1080p", "BM_MaskDragStep/1/1", "BM_MaskDragStep/0/1");
        ratio("drag step (move) 4K / whole paint and shape 4K", "BM_MaskDragStep/1/0",
              "BM_MaskWholePaintAndShape/1");
        ratio("drag step (edge) 4K / whole paint and shape 4K", "BM_MaskDragStep/1/1",
              "BM_MaskWholePaintAndShape/1");
        ratio("band change 4K / 1080p", "BM_ReperesBandChange/1", "BM_ReperesBandChange/0");
        ratio("mask whole repaint 4K / plain fill 4K", "BM_WholeRepaint<MaskPanel>/1/0",
              "BM_PlainFill/1");
        ratio("axes whole repaint 4K / plain fill 4K", "BM_WholeRepaint<AxesPanel>/1/0",
              "BM_PlainFill/1");
        ratio("time line (horizontal) whole 4K / plain fill 4K",
              "BM_WholeRepaint<TimelinePanel>/1/0", "BM_PlainFill/1");
        ratio("time line (vertical) whole 4K / plain fill 4K", "BM_WholeRepaint<TimelinePanel>/1/1",
              "BM_PlainFill/1");
    }

private:
    std::map<std::string, double> m_times;
};
} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform when the QApplication is built, so this must come first; it replaces
    // any value already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Application tavrel;
    g_app = &tavrel;
    // Names one label face, so that the runs don't depend on the face the settings would otherwise
    // hold.
    tavrel.settings().setText(Settings::LabelFace, QStringLiteral("DejaVu Sans"));
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
