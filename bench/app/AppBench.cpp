// What opening the control panel costs: decoding its JPEG pictures and building the whole window,
// and what one main-timer tick costs against the in-process simulated meter.
// Run with QT_QPA_PLATFORM=offscreen on a machine without a display.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include "app/Artwork.h"
#include "app/JpegPicture.h"
#include "app/UMain.h"
#include "bench/common/QuietEnvironment.h"
#include "platform/vdlnk/Vdlnk.h"

using namespace qm764;

namespace {

void BM_DecodeBodyPicture(benchmark::State& state) {
    const QByteArray body = app::panelPictureData(app::PanelPicture::Body);
    for (auto _ : state) benchmark::DoNotOptimize(app::decodeJpeg(body));
}
BENCHMARK(BM_DecodeBodyPicture);

void BM_OpenControlPanel(benchmark::State& state) {
    QTemporaryDir dir;
    auto sim = vdlnk::createLink("sim");
    TfrmMain main(bench::quietEnvironment(dir, sim.get()));
    main.show();
    for (auto _ : state) {
        main.frameOf(main.State.PanelWindow)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.ControlPanel1Click();
    }
}
BENCHMARK(BM_OpenControlPanel)->Unit(benchmark::kMicrosecond);

void BM_MainTimerTickOnSim(benchmark::State& state) {
    QTemporaryDir dir;
    auto sim = vdlnk::createLink("sim");
    TfrmMain main(bench::quietEnvironment(dir, sim.get()));
    main.show();
    main.MainTimerTimer();  // identify
    for (auto _ : state) main.MainTimerTimer();
}
BENCHMARK(BM_MainTimerTickOnSim)->Unit(benchmark::kMicrosecond);

}  // namespace
