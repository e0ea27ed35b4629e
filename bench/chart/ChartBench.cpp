// Setting and redrawing large series in PESGraph, next to plain QCustomPlot doing the same in the same
// run, into a 1000 x 600 image; a chart resized; and what charts at the kit's limits (subsets,
// annotation slots, text lengths) cost to close and to redraw at each cursor step.
#include <benchmark/benchmark.h>
#include <qcustomplot.h>
#include <QApplication>
#include <QMouseEvent>
#include <cmath>
#include <random>

#include "platform/chart/ChartBlock.h"
#include "platform/chart/PEEntryPoints.h"
#include "platform/chart/PESGraph.h"

namespace {

constexpr int kWidth = 1000, kHeight = 600;
constexpr double kStart = 45000.0;

struct Series {
    std::vector<double> x;
    std::vector<float> y;
    QVector<double> keys, values;
};

// One sample a second with a level that wanders like a room.
const Series& series(int n) {
    static std::map<int, Series> cache;
    auto [it, fresh] = cache.try_emplace(n);
    if (fresh) {
        std::mt19937 rng(7);
        std::normal_distribution<float> step(0.0f, 1.5f);
        Series& s = it->second;
        s.x.resize(std::size_t(n));
        s.y.resize(std::size_t(n));
        float level = 55.0f;
        for (int i = 0; i < n; ++i) {
            level = std::clamp(level + step(rng), 35.0f, 110.0f);
            s.x[std::size_t(i)] = kStart + i / 86400.0;
            s.y[std::size_t(i)] = level;
        }
        // Plain QCustomPlot's date axis counts seconds since 1970.
        s.keys.resize(n);
        for (int i = 0; i < n; ++i) s.keys[i] = (s.x[std::size_t(i)] - 25569.0) * 86400.0;
        s.values = QVector<double>(s.y.begin(), s.y.end());
    }
    return it->second;
}

std::unique_ptr<QCustomPlot> plainPlot() {
    auto plot = std::make_unique<QCustomPlot>();
    plot->resize(kWidth, kHeight);
    plot->show();
    plot->setNotAntialiasedElements(QCP::aePlottables | QCP::aeGrid | QCP::aeSubGrid | QCP::aeAxes);
    plot->addGraph();
    auto ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
    ticker->setDateTimeSpec(Qt::UTC);
    ticker->setDateTimeFormat(QStringLiteral("HH:mm:ss\ndd/MM/yy"));
    plot->xAxis->setTicker(ticker);
    plot->yAxis->setRange(30, 130);
    return plot;
}

std::unique_ptr<PESGraph> chart(int n) {
    auto c = std::make_unique<PESGraph>();
    c->resize(kWidth, kHeight);
    c->show();
    c->setDateTimeMode(qm764::chart::sgVBDateTime);
    c->setManualScaleControlY(qm764::chart::sgManualMinAndMax);
    c->setManualMinY(30);
    c->setManualMaxY(130);
    c->setManualScaleControlX(qm764::chart::sgManualMinAndMax);
    c->setManualMinX(kStart);
    c->setManualMaxX(kStart + n / 86400.0);
    c->setAllowZooming(qm764::chart::sgHorzPlusVertZooming);
    c->setSubsets(1);
    c->setPoints(n);
    return c;
}

void redraw(PESGraph& c) {
    c.setPEnarg1(0);
    c.setPEnarg2(0);
    c.setPEactions(qm764::chart::sgResetImage);
    c.setPEactions(qm764::chart::sgInvalidateImage);
}

void BM_PlainSetAndRedraw(benchmark::State& state) {
    const Series& s = series(int(state.range(0)));
    auto plot = plainPlot();
    plot->xAxis->setRange(s.keys.front(), s.keys.back());
    for (auto _ : state) {
        plot->graph(0)->setData(s.keys, s.values, true);
        plot->replot(QCustomPlot::rpQueuedRefresh);
    }
}

void BM_ChartSetAndRedraw(benchmark::State& state) {
    const int n = int(state.range(0));
    const Series& s = series(n);
    auto c = chart(n);
    for (auto _ : state) {
        PegrpSetData(*c, qm764::chart::kPropXDataII, s.x.data(), n);
        PegrpSetData(*c, qm764::chart::kPropYData, s.y.data(), n);
        redraw(*c);
    }
}

void BM_PlainRedraw(benchmark::State& state) {
    const Series& s = series(int(state.range(0)));
    auto plot = plainPlot();
    plot->xAxis->setRange(s.keys.front(), s.keys.back());
    plot->graph(0)->setData(s.keys, s.values, true);
    for (auto _ : state) plot->replot(QCustomPlot::rpQueuedRefresh);
}

// A chart holding n points, drawn once.
auto drawnChart(int n) {
    const Series& s = series(n);
    auto c = chart(n);
    PegrpSetData(*c, qm764::chart::kPropXDataII, s.x.data(), n);
    PegrpSetData(*c, qm764::chart::kPropYData, s.y.data(), n);
    redraw(*c);
    return c;
}

void BM_ChartRedraw(benchmark::State& state) {
    auto c = drawnChart(int(state.range(0)));
    for (auto _ : state) redraw(*c);
}

void mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// A rubber-band zoom into the middle fifth of an unchanged chart, with the mouse.
void BM_ChartZoom(benchmark::State& state) {
    auto c = drawnChart(int(state.range(0)));
    const QRect r = c->PropPlotRect();
    const QPoint from(r.left() + r.width() * 2 / 5, r.top() + 10),
        to(r.left() + r.width() * 3 / 5, r.bottom() - 10);
    for (auto _ : state) {
        mouse(c->plot(), QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(c->plot(), QEvent::MouseMove, to, Qt::LeftButton);
        mouse(c->plot(), QEvent::MouseButtonRelease, to, Qt::NoButton);
        state.PauseTiming();
        c->setPEactions(qm764::chart::sgUndoZoom);
        state.ResumeTiming();
    }
}

// A window's chart dragged between two widths: each size lays the chart out anew and fits the axes'
// tick counts to their lengths.
void BM_ChartResize(benchmark::State& state) {
    auto c = drawnChart(int(state.range(0)));
    int width = kWidth;
    for (auto _ : state) {
        width = width == kWidth ? kWidth / 2 : kWidth;
        c->resize(width, kHeight);
    }
}

void BM_SetData(benchmark::State& state) {
    const int n = int(state.range(0));
    const Series& s = series(n);
    auto c = chart(n);
    for (auto _ : state) {
        PegrpSetData(*c, qm764::chart::kPropXDataII, s.x.data(), n);
        PegrpSetData(*c, qm764::chart::kPropYData, s.y.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(n);
}

// Closing a chart that shows n labelled one-point subsets (the most a chart holds).
void BM_CloseLabelledSubsets(benchmark::State& state) {
    const int n = int(state.range(0));
    qm764::chart::ChartState st;
    st.data.subsets = n;
    st.data.points = 1;
    st.data.x.assign(std::size_t(n), kStart);
    st.data.y.assign(std::size_t(n), 50.0f);
    for (int s = 0; s < n; ++s) st.subsetStyles.push_back({QString("Subset %1").arg(s), 0, 0});
    const QByteArray block = qm764::chart::encodeChartState(st);
    for (auto _ : state) {
        state.PauseTiming();
        auto c = std::make_unique<PESGraph>();
        c->resize(kWidth, kHeight);
        c->show();
        PegrpLoad(*c, block);
        c->setPEactions(qm764::chart::sgReinitAndReset);
        state.ResumeTiming();
        c.reset();
    }
}

// One cursor step (move line 0, redraw) with every annotation slot in use and in view, each text at
// its longest: the worst a chart the loader takes can cost.
void BM_CursorStepAtTheSlotLimits(benchmark::State& state) {
    using namespace qm764::chart;
    auto c = drawnChart(1000);
    c->setShowGraphAnnotations(true);
    c->setShowVertLineAnnotations(true);
    const QString text(kMaxLabelLength, QChar('n'));
    for (int i = 0; i < kMaxGraphAnnotations; ++i) {
        c->setGraphAnnotationType(i, kAnnotCross);
        c->setGraphAnnotationX(i, kStart + (i % 1000) / 86400.0);
        c->setGraphAnnotationY(i, 40 + i % 80);
        c->setGraphAnnotationText(i, text);
    }
    for (int i = 0; i < kMaxVertLines; ++i) {
        c->setVertLineAnnotation(i, kStart + (i * 3 % 1000) / 86400.0);
        c->setVertLineAnnotationText(i, text);
    }
    redraw(*c);
    int step = 0;
    for (auto _ : state) {
        c->setVertLineAnnotation(0, kStart + (++step % 1000) / 86400.0);
        redraw(*c);
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(86400)->Arg(1000000)->Arg(5000000)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_PlainSetAndRedraw)->Apply(Sizes);
BENCHMARK(BM_ChartSetAndRedraw)->Apply(Sizes);
BENCHMARK(BM_PlainRedraw)->Apply(Sizes);
BENCHMARK(BM_ChartRedraw)->Apply(Sizes);
BENCHMARK(BM_ChartZoom)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartResize)->Arg(1000)->Arg(86400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseLabelledSubsets)->Arg(qm764::chart::kMaxSubsets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorStepAtTheSlotLimits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetData)->RangeMultiplier(4)->Range(1 << 14, 1 << 22)->Complexity(benchmark::oN);
