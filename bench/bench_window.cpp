// A drag step as the user sees it: the panel's repaint plus the main window's shape update,
// against a whole repaint of the panel with its whole shape, at 1080p and 4K.
// Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_window
#include "app/application.h"
#include "modes/axespanel.h"
#include "modes/keypainter.h"
#include "modes/maskpanel.h"
#include "overlay/overlaywindow.h"

#include <QApplication>
#include <QBackingStore>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{
const QSize kSizes[] = {QSize(1920, 1080), QSize(3840, 2160)};

// The main window at full-screen size, showing the panel of `mode` (0 mask, 1 axes).
std::unique_ptr<OverlayWindow> window(int size, int mode)
{
    static Settings settings;
    auto dlg = std::make_unique<OverlayWindow>(settings);
    dlg->setMaximumSize(kSizes[1] * 2);
    dlg->resize(kSizes[size]);
    dlg->show();
    dlg->modeList().setCurrentIndex(mode);
    dlg->axesList().setCurrentIndex(0);
    dlg->modeChosen();
    QCoreApplication::processEvents();
    return dlg;
}

void BM_WindowDragStep(benchmark::State& state)
{
    auto dlg = window(int(state.range(0)), 0);
    MaskPanel* p = dlg->maskPanel();
    p->setOpening(QRect(400, 300, 500, 400));
    p->redraw(true);
    const bool edge = state.range(1);
    int dir = 1;
    for (auto _ : state) {
        dir = -dir;
        QRect opening = p->opening();
        if (edge)
            opening.setRight(opening.right() + 3 * dir);
        else
            opening.translate(3 * dir, 2 * dir);
        p->setOpening(opening);
        p->redraw(false); // paints, updates its key region, and the window reshapes on it
        benchmark::DoNotOptimize(dlg->mask().rectCount());
    }
}

void BM_WindowBandStep(benchmark::State& state)
{
    auto dlg = window(int(state.range(0)), 1);
    AxesPanel* p = dlg->axesPanel();
    p->setMarkerWidth(100);
    p->redraw(true);
    int dir = 1;
    for (auto _ : state) {
        dir = -dir;
        p->setMarkerWidth(p->markerWidth() + 5 * dir);
        p->redraw(false);
        benchmark::DoNotOptimize(dlg->mask().rectCount());
    }
}

// The reference: the whole panel repainted and the whole shape rebuilt from its pixels on
// screen.
void BM_WindowFullPaintAndShape(benchmark::State& state)
{
    auto dlg = window(int(state.range(0)), 0);
    MaskPanel* p = dlg->maskPanel();
    p->setOpening(QRect(400, 300, 500, 400));
    for (auto _ : state) {
        p->redraw(true);
        const auto& buffer = *static_cast<const QImage*>(dlg->backingStore()->paintDevice());
        QRegion shape(dlg->rect());
        shape -= scanKeyRegion(buffer, p->geometry());
        dlg->setMask(shape);
        dlg->clearMask();
        benchmark::DoNotOptimize(shape.rectCount());
    }
}
} // namespace

BENCHMARK(BM_WindowDragStep)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowBandStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowFullPaintAndShape)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The offscreen platform keeps no shape and says so at every change: not what is measured.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& msg) {
        if (!msg.contains(QLatin1String("window masks"))) fprintf(stderr, "%s\n", qPrintable(msg));
    });
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Application tavrel;
    tavrel.setProfileName(QStringLiteral("bench_window"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
