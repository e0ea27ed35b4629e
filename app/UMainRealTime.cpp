// The main window's side of real-time recording: the Real-Time Graph, Run and Stop, the 500 ms
// sampling clock and what each sample shows. Which level a sample takes, when the clock samples and
// when the recording ends are meter::RealTimeRecorder's rules; this file only reads the meter's level
// and the clock and writes the chart and the fields.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include "app/ChildPlacement.h"
#include "app/Messages.h"
#include "app/UMain.h"
#include "app/USetupRealTime.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/graph/GraphTextForms.h"
#include "app/graph/SeriesStatistics.h"
#include "app/graph/UGraph.h"
#include "controls/Slider2.h"
#include "meter/RealTimeRules.h"
#include "platform/chart/PESGraph.h"
#include "platform/win/DateTimeValue.h"

using namespace qm764;

namespace {

// A new Real-Time Graph has room for 500 points over 510 intervals.
constexpr int kFirstChartPoints = 500;
constexpr double kFirstChartIntervals = 510.0;
// A recording's x axis opens 100 seconds wide and grows as the samples pass its end.
constexpr double kOpeningSpanSeconds = 100.0;
// The first sample is taken just after a whole second, so the start time reads as one. The wait ends
// after this many tries even if the clock does not get there.
constexpr int kLatestMillisecond = 20;
constexpr int kSecondWaits = 3;

const QString kResetQuestion = QStringLiteral(
    "There are datas in Real_Time graph ,it have to reset the graph.\nDo you want to save the Real-Time "
    "graph ?");

void selectRateItem(QComboBox& box, float rate) {
    // A rate that no item shows leaves the selection where it is.
    if (const std::optional<int> item = meter::samplingRateItemIndex(double(rate)))
        box.setCurrentIndex(*item);
}

void redraw(PESGraph& chart) {
    try {
        app::RedrawChart(chart);
    } catch (...) {
        // a chart that cannot be drawn keeps its last picture
    }
}

}  // namespace

void TfrmMain::CreateRealTimeGraph() {
    auto* window = new TfrmGraph(*this, this);
    State.RealTimeGraph = window;
    window->setWindowTitle(RealTimeGraphCaption);
    RealTimeGraph1->setChecked(true);
    if (QMdiSubWindow* frame = frameOf(window))
        app::placeInside(*frame, frame->geometry().translated(0, -frame->y()));
    window->tbntSep3->setVisible(true);
    window->tbntClr->setVisible(true);

    const double t = currentDateTime();
    try {
        app::InitChart(*window->PESGraph1, 1, kFirstChartPoints, t,
                       t + kFirstChartIntervals * double(State.RealTimeRate) / win::kSecondsPerDay,
                       app::kLevelMin, app::kLevelMax, programDataFolder());
    } catch (const app::ChartFileError& e) {
        // A template that cannot be read: the window stays as it is, and the user hears why.
        app::ShowError(this, QString::fromStdString(e.what()));
        return;
    }

    // The interval is chosen on this window only, from the list.
    window->txtSamplingRate->setEditable(false);
    window->pnlSamplingRate->setEnabled(true);
    selectRateItem(*window->txtSamplingRate, State.RealTimeRate);
}

void TfrmMain::btnRunClick() {
    if (!Meter.Connected) return;
    // The measurement polls the meter itself; the main timer's level would stand still meanwhile.
    if (State.LeqRunning) {
        app::ShowMessage(this, TProgramState::kMeterBusyWithLeq);
        return;
    }
    if (!State.RealTimeGraph) {
        CreateRealTimeGraph();
    } else {
        QMdiSubWindow* frame = frameOf(State.RealTimeGraph);
        if (frame) frame->showNormal();
        if (State.RealTimeRunning || State.RealTimeCount != 0) {
            const app::TAnswer answer = app::Confirm(this, kResetQuestion, app::TButtons::YesNoCancel);
            if (frame) ClientArea->setActiveSubWindow(frame);
            if (answer == app::TAnswer::Cancel) return;
            if (answer == app::TAnswer::Yes && State.RealTimeGraph)
                SaveGraph(*State.RealTimeGraph->PESGraph1);
        }
    }
    // The question and the save let messages through; the window is looked up again after each.
    if (!State.RealTimeGraph) return;

    const app::RealTimeSetupAnswer answer =
        app::askRealTimeSetup(this, State.RealTimeGraph->txtSamplingRate->currentText());
    if (answer.result != app::mrOk) return;
    const std::optional<float> rate = meter::realTimeRateFromText(answer.rateText);
    if (!rate) {
        app::ShowError(this, meter::realTimeRateError(answer.rateText));
        return;
    }
    const std::optional<int> count = meter::realTimeCountFromText(answer.countText);
    if (!count) {
        app::ShowMessage(this, meter::realTimeCountRefusal(answer.countText));
        return;
    }
    StartRealTime(*rate, *count);
}

void TfrmMain::StartRealTime(float rate, int count) {
    TfrmGraph* window = State.RealTimeGraph;
    if (!window) return;
    State.RealTimeRate = rate;
    selectRateItem(*window->txtSamplingRate, rate);

    // Room for exactly the samples asked for, so each sample is one indexed write. The points not yet
    // recorded hold the chart's null level and are not drawn; at 0 dB they would draw a line from the
    // left edge down to the first sample.
    PESGraph& chart = *window->PESGraph1;
    chart.setPoints(count);
    for (int s = 0; s < chart.Subsets(); ++s) {
        chart.setXDataII(s, -1, 0.0);
        chart.setYDataII(s, -1, app::kNullLevel);
    }
    State.RealTimeCount = 0;

    for (QLineEdit* field :
         {window->txtAvgAll, window->txtMax, window->txtMin, window->txtMaxTime, window->txtMinTime,
          window->txtCursorA, window->txtCursorATime, window->txtCursorB, window->txtCursorBTime,
          window->txtMaxAB, window->txtMaxABTime, window->txtMinAB, window->txtMinABTime, window->txtAvgAB})
        field->clear();

    const double t0 = currentDateTime();
    chart.setManualMinX(t0);
    chart.setManualMaxX(t0 + kOpeningSpanSeconds / win::kSecondsPerDay);

    window->tbntClr->setEnabled(false);
    State.RealTimeRunning = true;
    btnRun->setEnabled(false);
    Run1->setEnabled(false);
    // Stop is offered while the meter answers; a lost meter takes it away until it is back.
    btnStop->setEnabled(Meter.Connected);
    Stop1->setEnabled(Meter.Connected);
    window->txtDataNo->setText(QStringLiteral("0"));

    const double t = WaitForWholeSecond();
    window->txtStartTime->setText(FormatStartTime(t));
    const meter::RealTimeTick first = Recording.start(rate, count, Meter.CurrentLevel, t);
    if (first.sample) ShowSample(*first.sample, t);
    // A count of 0 or 1 has no room for a sample of the clock: the recording ends with the first.
    if (first.stop) {
        btnStopClick();
        return;
    }
    RealTime_Timer->start();
}

double TfrmMain::WaitForWholeSecond() {
    double t = currentDateTime();
    for (int i = 0; i < kSecondWaits; ++i) {
        const int ms = graph::millisecondCount(t);
        if (ms <= kLatestMillisecond) break;
        Delay(unsigned(1000 - ms));
        t = currentDateTime();
    }
    return t;
}

void TfrmMain::btnStopClick() {
    RealTime_Timer->stop();
    State.RealTimeRunning = false;
    // Run comes back only where the meter answers; a reconnection offers it otherwise.
    btnRun->setEnabled(Meter.Connected);
    Run1->setEnabled(Meter.Connected);
    btnStop->setEnabled(false);
    Stop1->setEnabled(false);

    TfrmGraph* window = State.RealTimeGraph;
    if (!window) return;
    if (QMdiSubWindow* frame = frameOf(window)) frame->showNormal();
    window->tbntClr->setEnabled(true);
    const double t = currentDateTime();

    PESGraph& chart = *window->PESGraph1;
    const int count = State.RealTimeCount;
    if (chart.Points() > count) {
        // Trimmed to the samples taken; without any the chart is empty.
        const double lastX = count > 0 ? chart.XDataII(0, count - 1) : 0.0;
        const float lastY = count > 0 ? chart.YData(0, count - 1) : 0.0f;
        chart.setPoints(count);
        if (count > 0) {
            chart.setXDataII(0, count - 1, lastX);
            chart.setYData(0, count - 1, lastY);
        }
        redraw(chart);
    }
    chart.setManualMaxX(t);

    // The arithmetic mean of the dB values.
    double sum = 0.0;
    for (int k = 0; k < count; ++k) sum += double(chart.YData(0, k));
    window->txtAvgAll->setText(graph::oneDecimalText(count > 0 ? sum / count : 0.0, QLocale()));

    // Range first, then the thumbs, so no thumb ever names a point the chart does not hold; the
    // cursors then follow once from where the thumbs end, also when they end where they stood
    // after the recording before. Fewer than two samples leave the range 0 to 0, without cursors.
    window->scaleSliderQuietly(count);
    if (count >= 2) window->Slider1ValueChange1();
    redraw(chart);
}

void TfrmMain::RealTime_TimerTimer() {
    // The clock runs only while a recording does.
    if (!State.RealTimeRunning) return;
    const double t = currentDateTime();
    const meter::RealTimeTick tick = Recording.tick(!State.RealTimeGraph.isNull(), Meter.CurrentLevel, t);
    if (tick.sample) ShowSample(*tick.sample, t);
    if (tick.stop) btnStopClick();
}

void TfrmMain::TakeSample() {
    if (!State.RealTimeGraph) return;
    const double t = currentDateTime();
    ShowSample(Recording.takeSample(Meter.CurrentLevel, t), t);
}

void TfrmMain::ShowSample(const meter::RealTimeSample& sample, double t) {
    if (!sample.taken) return;  // skipped: nothing changes
    // A reading out of range was replaced by the last valid level; the meter's level becomes that too.
    if (sample.replaced) Meter.CurrentLevel = sample.level;
    State.RealTimeUnsaved = true;
    State.RealTimeCount = Recording.count();
    TfrmGraph* window = State.RealTimeGraph;
    if (!window) return;

    PESGraph& chart = *window->PESGraph1;
    chart.setXDataII(0, sample.index, t);
    chart.setYData(0, sample.index, sample.level);
    // The axis grows in steps of 30 seconds rather than at every sample.
    if (const std::optional<double> end = meter::realTimeAxisEnd(chart.ManualMaxX(), t))
        chart.setManualMaxX(*end);

    const QLocale locale;
    if (sample.maxChanged) {
        window->txtMax->setText(graph::oneDecimalText(sample.level, locale));
        window->txtMaxTime->setText(graph::dateTimeText(Recording.maxTime(), locale));
    }
    if (sample.minChanged) {
        window->txtMin->setText(graph::oneDecimalText(sample.level, locale));
        window->txtMinTime->setText(graph::dateTimeText(Recording.minTime(), locale));
    }
    window->txtDataNo->setText(QString::number(State.RealTimeCount));
    redraw(chart);
}

QString TfrmMain::FormatStartTime(double t) const {
    return graph::dateTimeText(t, QLocale());
}
