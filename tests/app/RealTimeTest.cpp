// Real-time recording through the main window: the set-up dialog, Run, the 500 ms clock driven by
// hand with the clock and the meter's level injected, Stop, a recording from qm764-meter-sim over the
// tcp link, and the half-second timers' own precision on the real clock.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
#include <thread>

#include "AnswerModal.h"
#include "MainFixture.h"
#include "MeterProcess.h"
#include "app/USetupRealTime.h"
#include "app/graph/GraphTextForms.h"
#include "app/graph/UGraph.h"
#include "controls/Slider2.h"
#include "platform/chart/PESGraph.h"
#include "platform/vdlnk/TcpLink.h"
#include "platform/vdlnk/Vdlnk.h"

using namespace qm764::app::testing;
using qm764::app::TAnswer;
using qm764::app::TButtons;

namespace {

constexpr double kNoon = 46369.5;  // 13 December 2026, 12:00:00.000
constexpr double kSecond = 1.0 / 86400.0;
constexpr float kNull = 9999.0f;

class RealTime : public MainFixture {
protected:
    std::unique_ptr<TfrmMain> main;
    bool clockMoves = true;  // a blocking delay lets the injected clock run on
    const QLocale userLocale;

    void SetUp() override {
        MainFixture::SetUp();
        // Texts with a decimal point and day/month/year dates, whatever the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        answerQuestions(true);
        ASSERT_NO_FATAL_FAILURE(restart());
    }
    void TearDown() override {
        main.reset();
        QLocale::setDefault(userLocale);
        MainFixture::TearDown();
    }

    virtual TMainEnvironment realTimeEnvironment() {
        TMainEnvironment env = environment();
        env.delay = [this](unsigned ms) {
            delays.push_back(ms);
            if (clockMoves) now += ms / 86400000.0;
        };
        return env;
    }

    // A fresh program, shown and connected, its clock at noon.
    void restart() {
        main.reset();
        main = std::make_unique<TfrmMain>(realTimeEnvironment());
        main->resize(900, 600);
        main->show();
        // The tests poll by hand: a poll of its own would change the level between two steps.
        main->MainTimer->stop();
        connect(*main);
        now = kNoon;
        delays.clear();
    }

    TfrmGraph& graph() { return *main->State.RealTimeGraph; }
    PESGraph& chart() { return *graph().PESGraph1; }

    // Run, answered with Start and the given count and interval texts.
    void run(const QString& count, const QString& rate = "0.5") {
        answerNextModal<TfrmSetupRealTime>([count, rate](TfrmSetupRealTime& dialog) {
            dialog.edtRealTimeNo->setText(count);
            dialog.txtRate->setEditText(rate);
            dialog.btnOpenSingleSet->click();
        });
        main->btnRunClick();
    }
    // One tick of the sampling clock, half a second (or the given time) after the last.
    void tick(float level, double seconds = 0.5) {
        now += seconds * kSecond;
        main->Meter.CurrentLevel = level;
        main->RealTime_TimerTimer();
    }

    std::vector<float> levels() {
        std::vector<float> y;
        for (int p = 0; p < chart().Points(); ++p) y.push_back(chart().YData(0, p));
        return y;
    }
    std::vector<float> recorded() {
        std::vector<float> y;
        for (int p = 0; p < main->State.RealTimeCount; ++p) y.push_back(chart().YData(0, p));
        return y;
    }
    QString text(double t) const { return qm764::graph::dateTimeText(t, QLocale()); }

    void expectIdle(bool runOffered) {
        EXPECT_FALSE(main->State.RealTimeRunning);
        EXPECT_FALSE(main->RealTime_Timer->isActive());
        EXPECT_EQ(main->btnRun->isEnabled(), runOffered);
        EXPECT_EQ(main->Run1->isEnabled(), runOffered);
        EXPECT_FALSE(main->btnStop->isEnabled());
        EXPECT_FALSE(main->Stop1->isEnabled());
        EXPECT_TRUE(graph().tbntClr->isEnabled());
    }
};

TEST_F(RealTime, TheDefaultIntervalShowsHalfASecondAndSamplesAtEveryTick) {
    EXPECT_EQ(graph().windowTitle(), "Real-Time Graph");
    EXPECT_TRUE(graph().tbntClr->isVisible());
    EXPECT_FALSE(graph().txtSamplingRate->isEditable());
    EXPECT_TRUE(graph().pnlSamplingRate->isEnabled());
    EXPECT_EQ(graph().txtSamplingRate->currentText(), "0.5");

    main->Meter.CurrentLevel = 60.0f;
    answerNextModal<TfrmSetupRealTime>([](TfrmSetupRealTime& dialog) {
        EXPECT_EQ(dialog.txtRate->currentText(), "0.5");
        EXPECT_EQ(dialog.edtPeriod->text(), "0:16:40");
        EXPECT_EQ(dialog.edtRealTimeNo->text(), " 2000");
        dialog.btnOpenSingleSet->click();
    });
    main->btnRunClick();
    ASSERT_TRUE(main->State.RealTimeRunning);
    EXPECT_TRUE(main->RealTime_Timer->isActive());
    EXPECT_EQ(main->RealTime_Timer->interval(), 500);
    EXPECT_FALSE(main->btnRun->isEnabled());
    EXPECT_TRUE(main->btnStop->isEnabled());
    EXPECT_TRUE(main->Stop1->isEnabled());
    EXPECT_FALSE(graph().tbntClr->isEnabled());
    EXPECT_EQ(graph().txtStartTime->text(), "13/12/2026 12:00:00");

    for (float level : {61.0f, 62.0f, 63.0f}) tick(level);
    EXPECT_EQ(recorded(), (std::vector<float>{60, 61, 62, 63}));
    for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(chart().XDataII(0, k), kNoon + k * 0.5 * kSecond);
    EXPECT_EQ(chart().Points(), 2000);
    // The points to come are not drawn.
    EXPECT_EQ(chart().YData(0, 4), kNull);
    EXPECT_EQ(chart().YData(0, 1999), kNull);
    EXPECT_EQ(graph().txtDataNo->text(), "4");
    EXPECT_TRUE(main->State.RealTimeUnsaved);
}

struct RateCase {
    const char* typed;
    int ticksPerSample;
    const char* shown;  // the Real-Time Graph's box afterwards; it stood at "2.0"
};

TEST_F(RealTime, TheIntervalSetsTheTicksPerSampleAndTheGraphsBox) {
    const RateCase cases[] = {
        {"1.0", 2, "1.0"},    {"0.7", 2, "1.0"},   {"5.0", 10, "5.0"},
        {"30.0", 60, "30.0"}, {"30.6", 62, "2.0"},  // no item shows 30.6 s: the box keeps its choice
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_NO_FATAL_FAILURE(restart());
        graph().txtSamplingRate->setCurrentIndex(2);
        main->Meter.CurrentLevel = 60.0f;
        run("10", c.typed);
        EXPECT_FLOAT_EQ(main->State.RealTimeRate, QString(c.typed).toFloat());
        EXPECT_EQ(graph().txtSamplingRate->currentText(), c.shown);
        for (int i = 1; i < c.ticksPerSample; ++i) tick(60.0f);
        EXPECT_EQ(main->State.RealTimeCount, 1);
        tick(60.0f);
        EXPECT_EQ(main->State.RealTimeCount, 2);
    }
}

struct LevelCase {
    float first;  // the reading at Run
    float next;   // the reading at the next tick
    std::vector<float> recorded;
    float currentAfter;  // the meter's level afterwards: a replaced reading takes the stand-in
};

TEST_F(RealTime, ReadingsOutsideTwentyToOneHundredFortyAreReplacedOrSkipped) {
    const LevelCase cases[] = {
        {19.9f, 20.0f, {20.0f}, 20.0f},                 // skipped: nothing valid to stand in yet
        {140.1f, 140.0f, {140.0f}, 140.0f},             // the bounds are valid
        {30.0f, 19.9f, {30.0f}, 19.9f},                 // 30.0 is not above 30: skipped
        {30.1f, 140.1f, {30.1f, 30.1f}, 30.1f},         // replaced by the last valid level
        {55.0f, std::nanf(""), {55.0f, 55.0f}, 55.0f},  // not a number either
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.first);
        ASSERT_NO_FATAL_FAILURE(restart());
        main->Meter.CurrentLevel = c.first;
        run("10");
        tick(c.next);
        EXPECT_EQ(recorded(), c.recorded);
        EXPECT_EQ(graph().txtDataNo->text(), QString::number(c.recorded.size()));
        EXPECT_EQ(main->Meter.CurrentLevel, c.currentAfter);
    }
}

TEST_F(RealTime, ExactlyTheCountIsRecordedAndTheRecordingStopsOnTheTickOfTheLastSample) {
    main->Meter.CurrentLevel = 10.0f;  // skipped, and so is the next: they do not count
    run("5");
    for (float level : {10.0f, 61.0f, 62.0f, 63.0f, 64.0f}) tick(level);
    EXPECT_TRUE(main->State.RealTimeRunning);
    tick(65.0f);
    expectIdle(true);
    EXPECT_EQ(levels(), (std::vector<float>{61, 62, 63, 64, 65}));
    EXPECT_DOUBLE_EQ(chart().ManualMaxX(), now);
    EXPECT_EQ(graph().txtAvgAll->text(), "63.0");
    const Tslider2& slider = *graph().Slider1;
    EXPECT_EQ(slider.Minimum(), 0);
    EXPECT_EQ(slider.Maximum(), 4);
    EXPECT_EQ(slider.Value1(), 1);
    EXPECT_EQ(slider.Value2(), 3);
    EXPECT_EQ(graph().txtCursorA->text(), "62.0");
    EXPECT_EQ(graph().txtCursorB->text(), "64.0");
    EXPECT_EQ(graph().txtAvgAB->text(), "63.0");

    tick(66.0f);  // the clock has stopped
    EXPECT_EQ(main->State.RealTimeCount, 5);
}

// The thumbs travel over the samples' times: the axis starts before the first sample (the recording
// waited for a whole second) and so does the track. While the next recording fills a longer chart,
// the range the last one left names no span of it, and the track spans the plot area.
TEST_F(RealTime, TheSliderSpansTheSamplesAfterARecordingAndThePlotAreaWhileTheNextRuns) {
    auto tips = [this] {
        const Tslider2& slider = *graph().Slider1;
        const int left = slider.mapTo(&graph(), QPoint()).x() - chart().mapTo(&graph(), QPoint()).x() +
                         slider.ThumbHeight() / 2;
        return std::pair{left, left + slider.width() - slider.ThumbHeight()};
    };
    auto column = [this](double time) {
        int x = 0, y = 0;
        double level = 60.0;
        chart().convertPoint(1, x, y, time, level);
        return x;
    };
    now = kNoon + 0.4 * kSecond;
    main->Meter.CurrentLevel = 60.0f;
    run("10");
    for (int i = 0; i < 9; ++i) tick(61.0f);
    ASSERT_FALSE(main->State.RealTimeRunning);
    const QRect plot = chart().PropPlotRect();
    EXPECT_GT(tips().first, plot.left() + 10);
    EXPECT_EQ(tips(), std::pair(column(chart().XDataII(0, 0)), column(chart().XDataII(0, 9))));

    answers = {TAnswer::No};
    run("100");
    for (int i = 0; i < 20; ++i) tick(62.0f);
    ASSERT_TRUE(main->State.RealTimeRunning);
    EXPECT_EQ(tips(), std::pair(chart().PropPlotRect().left(), chart().PropPlotRect().right()));
}

struct EarlyStopCase {
    int samples;
    const char* mean;
    int sliderMax, value1, value2;
};

TEST_F(RealTime, StoppingEarlyTrimsTheChartEndsTheAxisAtTheStopAndShowsTheMean) {
    const EarlyStopCase cases[] = {
        {1, "50.0", 0, 0, 0},  // too few for cursors: the range stays within the one point
        {2, "51.0", 1, 0, 1},
        {4, "53.0", 3, 1, 2},
    };
    for (const EarlyStopCase& c : cases) {
        SCOPED_TRACE(c.samples);
        ASSERT_NO_FATAL_FAILURE(restart());
        main->Meter.CurrentLevel = 50.0f;
        run("2000");
        for (int k = 1; k < c.samples; ++k) tick(50.0f + 2 * k);
        const double last = now;
        now += 3 * kSecond;
        main->Stop1->trigger();
        expectIdle(true);
        ASSERT_EQ(chart().Points(), c.samples);
        EXPECT_EQ(chart().YData(0, c.samples - 1), 50.0f + 2 * (c.samples - 1));
        EXPECT_DOUBLE_EQ(chart().XDataII(0, c.samples - 1), last);
        EXPECT_DOUBLE_EQ(chart().ManualMaxX(), now);
        EXPECT_EQ(graph().txtAvgAll->text(), c.mean);
        EXPECT_EQ(graph().Slider1->Maximum(), c.sliderMax);
        EXPECT_EQ(graph().Slider1->Value1(), c.value1);
        EXPECT_EQ(graph().Slider1->Value2(), c.value2);
        EXPECT_EQ(graph().txtCursorB->text().isEmpty(), c.samples < 2);
    }
}

TEST_F(RealTime, StoppingWithoutASampleLeavesAnEmptyChart) {
    main->Meter.CurrentLevel = 10.0f;
    run("2000");
    tick(10.0f);
    main->btnStop->click();
    expectIdle(true);
    EXPECT_EQ(chart().Points(), 0);
    EXPECT_EQ(graph().txtAvgAll->text(), "0.0");
    EXPECT_EQ(graph().txtDataNo->text(), "0");
    EXPECT_FALSE(main->State.RealTimeUnsaved);
}

struct SmallCountCase {
    const char* count;
    float first;
    std::vector<float> ticks;
    std::vector<float> points;
};

TEST_F(RealTime, CountsOfZeroAndOneNeverStoreMoreThanThey) {
    const SmallCountCase cases[] = {
        {"0", 60.0f, {}, {}},
        {"1", 60.0f, {}, {60.0f}},
        {"1", 10.0f, {61.0f}, {61.0f}},  // the first reading skipped: the clock takes the one sample
    };
    for (const SmallCountCase& c : cases) {
        SCOPED_TRACE(std::string(c.count) + " " + std::to_string(c.ticks.size()));
        ASSERT_NO_FATAL_FAILURE(restart());
        main->Meter.CurrentLevel = c.first;
        run(c.count);
        EXPECT_EQ(main->State.RealTimeRunning, !c.ticks.empty());
        for (float level : c.ticks) tick(level);
        expectIdle(true);
        EXPECT_EQ(levels(), c.points);
    }
}

TEST_F(RealTime, OfEqualExtremesTheFirstKeepsItsTime) {
    main->Meter.CurrentLevel = 60.0f;
    run("10");
    for (float level : {70.0f, 70.0f, 50.0f, 50.0f}) tick(level, 1.0);
    EXPECT_EQ(graph().txtMax->text(), "70.0");
    EXPECT_EQ(graph().txtMaxTime->text(), "13/12/2026 12:00:01");
    EXPECT_EQ(graph().txtMin->text(), "50.0");
    EXPECT_EQ(graph().txtMinTime->text(), "13/12/2026 12:00:03");
}

TEST_F(RealTime, TheAxisOpensAHundredSecondsWideAndGrowsThirtySecondsPastASampleThatPassesItsEnd) {
    main->Meter.CurrentLevel = 60.0f;
    run("100");
    EXPECT_DOUBLE_EQ(chart().ManualMinX(), kNoon);
    EXPECT_DOUBLE_EQ(chart().ManualMaxX(), kNoon + 100 * kSecond);
    const std::pair<double, double> samples[] = {
        // seconds after the start, the axis end afterwards
        {50.0, 100.0},  {100.0, 100.0},  // a sample on the end does not pass it
        {100.5, 130.5}, {130.0, 130.5}, {131.0, 161.0},
    };
    for (const auto& [at, end] : samples) {
        SCOPED_TRACE(at);
        now = kNoon + at / 86400.0;
        main->RealTime_TimerTimer();
        EXPECT_NEAR(chart().ManualMaxX(), kNoon + end * kSecond, 1e-3 * kSecond);
    }
}

TEST_F(RealTime, TheFirstSampleWaitsForTheStartOfASecond) {
    const struct {
        int ms;
        bool moves;
        std::vector<unsigned> delays;
        const char* start;
    } cases[] = {
        {0, true, {}, "12:00:00"},
        {20, true, {}, "12:00:00"},
        {21, true, {979}, "12:00:01"},
        {437, true, {563}, "12:00:01"},
        {437, false, {563, 563, 563}, "12:00:00"},  // a clock that stands still is not waited for long
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        ASSERT_NO_FATAL_FAILURE(restart());
        clockMoves = c.moves;
        now = kNoon + c.ms / 86400000.0;
        main->Meter.CurrentLevel = 60.0f;
        run("10");
        EXPECT_EQ(delays, c.delays);
        EXPECT_EQ(graph().txtStartTime->text(), QString("13/12/2026 ") + c.start);
        EXPECT_DOUBLE_EQ(chart().XDataII(0, 0), now);
        clockMoves = true;
    }
}

TEST_F(RealTime, RunAfterARecordingAsksWhetherToSaveIt) {
    main->Meter.CurrentLevel = 60.0f;
    run("2");
    tick(61.0f);
    ASSERT_FALSE(main->State.RealTimeRunning);
    const QString question =
        "There are datas in Real_Time graph ,it have to reset the graph.\nDo you want to save the Real-Time "
        "graph ?";

    // Cancel: nothing changes and no set-up dialog comes.
    answers = {TAnswer::Cancel};
    main->btnRunClick();
    EXPECT_EQ(questions, std::vector<QString>{question});
    EXPECT_EQ(levels(), (std::vector<float>{60, 61}));

    // Yes (the save is the files' business) and No both go on to the dialog.
    for (TAnswer answer : {TAnswer::Yes, TAnswer::No}) {
        answers = {answer};
        questions.clear();
        main->Meter.CurrentLevel = 70.0f;
        run("3");
        EXPECT_EQ(questions, std::vector<QString>{question});
        EXPECT_EQ(recorded(), std::vector<float>{70.0f});
        main->btnStopClick();
    }
}

TEST_F(RealTime, ACountOrIntervalThatIsNoNumberChangesNothing) {
    const struct {
        const char* count;
        const char* rate;
        const char* message;
    } cases[] = {
        {"     ", "1.0", "      is not valid.\n"},
        {"1 2", "1.0", "1 2 is not valid.\n"},
        {"", "1.0", " is not valid.\n"},
        {"10", "abc", "'abc' is not a valid floating point value"},
        // Digit groups and the texts of infinities and not-a-number are no intervals.
        {"10", "1,000", "'1,000' is not a valid floating point value"},
        {"10", "0,500", "'0,500' is not a valid floating point value"},
        {"10", "nan", "'nan' is not a valid floating point value"},
        {"10", "+INF", "'+INF' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        messages.clear();
        run(c.count, c.rate);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), c.message);
        EXPECT_FLOAT_EQ(main->State.RealTimeRate, 0.2f);
        EXPECT_FALSE(main->State.RealTimeRunning);
        EXPECT_EQ(chart().Points(), 500);
        EXPECT_TRUE(main->btnRun->isEnabled());
    }
}

// Start records at the interval in the box, so the period the dialog opens with is the one of its
// count at that interval, whatever interval is stored.
TEST_F(RealTime, TheSetUpOpensWithThePeriodOfItsCountAtTheIntervalInItsBox) {
    const struct {
        float stored;
        int item;
        const char* period;
    } cases[] = {
        {0.2f, 0, "0:16:40"},
        {0.2f, 1, "0:33:20"},
        {5.0f, 0, "0:16:40"},
        {0.5f, 6, "16:40:0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        main->State.RealTimeRate = c.stored;
        graph().txtSamplingRate->setCurrentIndex(c.item);
        QString opened;
        answerNextModal<TfrmSetupRealTime>([&opened](TfrmSetupRealTime& dialog) {
            opened = dialog.edtPeriod->text();
            dialog.Button1->click();
        });
        main->btnRunClick();
        EXPECT_EQ(opened, c.period);
    }
}

TEST_F(RealTime, RunDoesNothingWithoutTheMeterAndIsRefusedDuringAnLeqMeasurement) {
    main->State.LeqRunning = true;
    main->btnRunClick();
    EXPECT_EQ(messages, std::vector<QString>{TProgramState::kMeterBusyWithLeq});
    main->State.LeqRunning = false;

    link.fail(Op::Open, 5);
    for (int i = 0; i < 5; ++i) main->MainTimerTimer();
    ASSERT_FALSE(main->Meter.Connected);
    main->btnRunClick();  // no dialog comes, nothing is said
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(main->State.RealTimeRunning);
}

TEST_F(RealTime, CancelInTheSetUpDialogChangesNothing) {
    answerNextModal<TfrmSetupRealTime>([](TfrmSetupRealTime& dialog) {
        dialog.txtRate->setEditText("5.0");
        dialog.Button1->click();
    });
    main->btnRunClick();
    EXPECT_FLOAT_EQ(main->State.RealTimeRate, 0.2f);
    EXPECT_FALSE(main->State.RealTimeRunning);
    EXPECT_EQ(chart().Points(), 500);
}

TEST_F(RealTime, ALostMeterDoesNotStopTheRecordingWhichSamplesItsLastLevel) {
    meterStatus.level = 600;
    main->MainTimerTimer();
    run("4");
    link.fail(Op::Open, 5);
    for (int i = 0; i < 5; ++i) main->MainTimerTimer();
    EXPECT_EQ(main->StatusPanels[1]->text(), "No Connection");
    EXPECT_TRUE(main->State.RealTimeRunning);
    EXPECT_FALSE(main->btnStop->isEnabled());
    for (int i = 0; i < 3; ++i) tick(main->Meter.CurrentLevel);
    expectIdle(false);  // the fourth sample ended it; Run waits for the meter
    EXPECT_EQ(levels(), (std::vector<float>{60, 60, 60, 60}));
    main->MainTimerTimer();
    EXPECT_TRUE(main->btnRun->isEnabled());
    EXPECT_FALSE(main->btnStop->isEnabled());
}

TEST_F(RealTime, ClosingTheGraphEndsTheRecordingAndANewOneWaitsForRun) {
    main->Meter.CurrentLevel = 60.0f;
    run("10");
    answers = {TAnswer::No};
    main->frameOf(main->State.RealTimeGraph)->close();
    EXPECT_EQ(questions, std::vector<QString>{"Save Real-Time Graph ?"});
    main->RealTime_TimerTimer();  // a tick that finds no window does nothing
    main->RealTimeGraph1Click();
    ASSERT_TRUE(main->State.RealTimeGraph);
    tick(61.0f);
    EXPECT_EQ(main->State.RealTimeCount, 0);
    EXPECT_EQ(levels(), std::vector<float>(500, kNull));
    expectIdle(true);
}

// Keyboard only: Enter starts from the count and from the interval, as Start does, also where the
// interval typed is completed to an item ("2" to "2.0"); on Cancel it cancels.
TEST_F(RealTime, EnterInTheSetUpStartsUnlessTheFocusIsOnCancel) {
    struct Case {
        const char* where;
        std::function<QWidget*(TfrmSetupRealTime&)> focus;
        QString typed;
        bool starts;
    };
    const auto interval = [](TfrmSetupRealTime& d) -> QWidget* { return d.txtRate->lineEdit(); };
    const Case cases[] = {
        {"count", [](TfrmSetupRealTime& d) -> QWidget* { return d.edtRealTimeNo; }, {}, true},
        {"interval", interval, {}, true},
        {"interval typed", interval, "2", true},
        {"Start", [](TfrmSetupRealTime& d) -> QWidget* { return d.btnOpenSingleSet; }, {}, true},
        {"Cancel", [](TfrmSetupRealTime& d) -> QWidget* { return d.Button1; }, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        restart();
        answerNextModal<TfrmSetupRealTime>([&c](TfrmSetupRealTime& dialog) {
            dialog.edtRealTimeNo->setText("   12");
            // The interval completes what is typed only where it has the focus.
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            c.focus(dialog)->setFocus(Qt::TabFocusReason);
            // Keys go where the application sends them: the interval's edit field hands its focus to
            // the combo box, which passes keys on to the field.
            QWidget* field = QApplication::focusWidget();
            ASSERT_TRUE(field);
            if (!c.typed.isEmpty()) {
                dialog.txtRate->clearEditText();
                QTest::keyClicks(field, c.typed);
            }
            QTest::keyClick(field, Qt::Key_Return);
        });
        main->btnRunClick();
        EXPECT_EQ(main->State.RealTimeRunning, c.starts);
        if (c.starts) {
            EXPECT_EQ(chart().Points(), 12);
        }
        if (!c.typed.isEmpty()) {
            EXPECT_EQ(graph().txtSamplingRate->currentText(), "2.0");
        }
    }
}

// Milliseconds between the points of the chart's first `count` samples.
std::vector<double> sampleGaps(PESGraph& chart, int count) {
    std::vector<double> gaps;
    for (int k = 1; k < count; ++k)
        gaps.push_back((chart.XDataII(0, k) - chart.XDataII(0, k - 1)) * 86400000.0);
    return gaps;
}

// A poll that waits on a silent meter holds up the sampling clock's tick; the timer then hands over
// that tick and, at once, the one due next. The poll's wait moves the injected clock, not the thread.
TEST_F(RealTime, ATickHeldUpByABlockedPollTakesOneSample) {
    double pollWaitMs = 0.0;
    link.onCall = [&](const qm764::meter::testing::Call& call) {
        if (call.op == Op::Read) now += pollWaitMs / 86400000.0;
    };
    meterStatus.level = 600;
    main->MainTimerTimer();
    run("20");
    const struct {
        double waitMs;
        bool answered;
    } polls[] = {
        {1000.0, false},  // the read's time-out: the meter said nothing
        {494.0, true},    // the meter came back during the read
        {1000.0, false},
    };
    for (const auto& poll : polls) {
        tick(60.0f);
        pollWaitMs = poll.waitMs;
        if (!poll.answered) link.fail(Op::Read);
        main->MainTimerTimer();
        pollWaitMs = 0.0;
        main->RealTime_TimerTimer();            // the tick that waited
        tick(main->Meter.CurrentLevel, 0.005);  // and the one due meanwhile
    }
    // The start, then per poll the tick before it and the one it held up.
    EXPECT_EQ(main->State.RealTimeCount, 1 + 2 * 3);
    for (double gap : sampleGaps(chart(), main->State.RealTimeCount)) EXPECT_GE(gap, 250.0);
}

using SetupRealTime = RealTime;

TEST_F(SetupRealTime, LayoutAndTexts) {
    TfrmSetupRealTime dialog;
    EXPECT_EQ(dialog.windowTitle(), "Real-Time Setup");
    EXPECT_EQ(dialog.size(), QSize(328, 180));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    const std::pair<QWidget*, QRect> places[] = {
        {dialog.edtRealTimeNo, {185, 3, 49, 21}},     {dialog.txtRate, {155, 50, 54, 21}},
        {dialog.Panel1, {114, 80, 81, 25}},           {dialog.edtPeriod, {2, 3, 75, 21}},
        {dialog.btnOpenSingleSet, {24, 120, 81, 27}}, {dialog.Button1, {160, 120, 73, 27}},
    };
    for (const auto& [widget, place] : places)
        EXPECT_EQ(widget->geometry(), place) << qPrintable(widget->objectName());
    const std::pair<QLabel*, const char*> labels[] = {
        {dialog.Label1, "Real-Time data no to be recorded"},
        {dialog.Label2, "(Adjust the number to meet your need)"},
        {dialog.Label3, "Real -Time Sampling Rate"},
        {dialog.Label6, "second"},
        {dialog.Label4, "Recording Period"},
        {dialog.Label5, "HH:MM:SS"},
    };
    for (const auto& [label, caption] : labels) EXPECT_EQ(label->text(), caption);
    EXPECT_EQ(dialog.btnOpenSingleSet->text(), "Start");
    EXPECT_EQ(dialog.Button1->text(), "Cancel");
    EXPECT_FALSE(dialog.Panel1->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{dialog.edtRealTimeNo, dialog.txtRate,
                                                      dialog.btnOpenSingleSet, dialog.Button1})
        EXPECT_FALSE(w->accessibleName().isEmpty()) << qPrintable(w->objectName());
    // Five places of digits or blanks.
    dialog.edtRealTimeNo->clear();
    QTest::keyClicks(dialog.edtRealTimeNo, "12a 3456");
    EXPECT_EQ(dialog.edtRealTimeNo->text(), "12 34");
}

TEST_F(SetupRealTime, ThePeriodFollowsTheCountAndTheInterval) {
    TfrmSetupRealTime dialog;
    const struct {
        const char* count;
        const char* rate;
        const char* period;
    } cases[] = {
        {"100", "2.0", "0:03:20"},
        {" 2000", "0.5", "0:16:40"},
        {"1 2", "0.5", "0:00:00"},  // not a whole number: no samples
        {"99999", "30.0", "833:19:30"},
    };
    for (const auto& c : cases) {
        dialog.edtRealTimeNo->setText(c.count);
        dialog.txtRate->setEditText(c.rate);
        EXPECT_EQ(dialog.edtPeriod->text(), c.period) << c.count << " " << c.rate;
    }
    dialog.txtRate->setEditText("x");
    EXPECT_EQ(dialog.edtPeriod->text(), "833:19:30");
    EXPECT_EQ(messages, std::vector<QString>{"'x' is not a valid floating point value"});
}

TEST_F(SetupRealTime, ShowingRewritesTheItemsInTheUsersNumberFormatAndKeepsTheText) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TfrmSetupRealTime dialog;
    qm764::app::configureRealTimeSetup(dialog, "2,0");
    dialog.FormShow();
    QStringList items;
    for (int i = 0; i < dialog.txtRate->count(); ++i) items << dialog.txtRate->itemText(i);
    EXPECT_EQ(items, QStringList({"0,5", "1,0", "2,0", "5,0", "10,0", "20,0", "30,0"}));
    EXPECT_EQ(dialog.txtRate->currentText(), "2,0");
    EXPECT_EQ(dialog.edtPeriod->text(), "1:6:40");
    EXPECT_TRUE(messages.empty());
}

}  // namespace

namespace {

// The program against qm764-meter-sim in a second process, over the tcp link: every poll and every
// sample is a real transaction.
class RealTimeOverTcp : public RealTime {
protected:
    std::unique_ptr<qm764::vdlnk::test::MeterProcess> meter =
        std::make_unique<qm764::vdlnk::test::MeterProcess>();
    std::uint16_t port = meter->port();
    std::unique_ptr<qm764::vdlnk::TcpLink> tcp = std::make_unique<qm764::vdlnk::TcpLink>("127.0.0.1", port);

    void SetUp() override {
        ASSERT_NE(port, 0) << "qm764-meter-sim did not start";
        RealTime::SetUp();
    }
    TMainEnvironment realTimeEnvironment() override {
        TMainEnvironment env = RealTime::realTimeEnvironment();
        env.link = tcp.get();
        return env;
    }
};

TEST_F(RealTimeOverTcp, RecordsTheLevelsThePollsBringAndGoesOnWhenTheMeterIsLost) {
    std::vector<float> polled;
    const auto poll = [&] {
        main->MainTimerTimer();
        polled.push_back(main->Meter.CurrentLevel);
    };
    poll();
    run("3");
    for (int i = 0; i < 2; ++i) {
        poll();
        tick(main->Meter.CurrentLevel);
    }
    expectIdle(true);
    EXPECT_EQ(levels(), polled);
    for (float level : polled) EXPECT_GT(level, 20.0f);

    // The meter goes away during the next recording: the polls fail, the samples go on.
    answers = {TAnswer::No};
    poll();
    run("6");
    meter->kill();
    for (int i = 0; i < 5; ++i) main->MainTimerTimer();
    EXPECT_EQ(main->StatusPanels[1]->text(), "No Connection");
    EXPECT_TRUE(main->State.RealTimeRunning);
    for (int i = 0; i < 5; ++i) tick(main->Meter.CurrentLevel);
    expectIdle(false);  // Run waits for the meter
    EXPECT_EQ(levels(), std::vector<float>(6, polled.back()));

    meter = std::make_unique<qm764::vdlnk::test::MeterProcess>(QStringList{}, port);
    ASSERT_EQ(meter->port(), port);
    main->MainTimerTimer();
    EXPECT_TRUE(main->Meter.Connected);
    EXPECT_TRUE(main->btnRun->isEnabled());
}

}  // namespace

namespace {

// The sampling clock and the status poll on the real clock, against the simulated meter: this is
// about the timers' own precision, so it cannot run on an injected clock.
class RealTimeOnTheClock : public MainFixture {};

TEST_F(RealTimeOnTheClock, TheHalfSecondClocksAverageHalfASecond) {
    using namespace std::chrono;
    constexpr int kSamples = 21;
    const auto sim = qm764::vdlnk::createLink("sim");
    link.through = sim.get();
    std::vector<steady_clock::time_point> polls;
    link.onCall = [&](const qm764::meter::testing::Call& call) {
        if (call.op == Op::Write && call.data.size() > 1 && call.data[1] == qm764::protocol::cmdStatus)
            polls.push_back(steady_clock::now());
    };
    TMainEnvironment env = environment();
    env.now = {};
    const auto main = std::make_unique<TfrmMain>(env);
    main->resize(900, 600);
    main->show();
    main->MainTimer->stop();
    connect(*main);
    main->MainTimerTimer();  // the meter's level, for the first sample

    // A coarse timer moves its ticks by up to 5 % toward the half seconds of the steady clock. Started
    // a quarter second away from one, it would drift 25 ms a tick for ten ticks.
    const auto pastMark = steady_clock::now().time_since_epoch() % 500ms;
    std::this_thread::sleep_for((240ms - pastMark + 500ms) % 500ms);
    main->MainTimer->start();
    main->StartRealTime(0.2f, kSamples);
    polls.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->State.RealTimeRunning; }, 3 * kSamples * 500));
    main->MainTimer->stop();

    // Judged over the whole span, so a tick late on a busy machine counts for little. The first
    // sample is the start's, taken before the clock runs.
    ASSERT_EQ(main->State.RealTimeCount, kSamples);
    PESGraph& chart = *main->State.RealTimeGraph->PESGraph1;
    const double sampleMeanMs =
        (chart.XDataII(0, kSamples - 1) - chart.XDataII(0, 1)) * 86400000.0 / (kSamples - 2);
    EXPECT_NEAR(sampleMeanMs, 500.0, 5.0);
    ASSERT_GE(polls.size(), 10u);
    const double pollMeanMs =
        duration<double, std::milli>(polls.back() - polls.front()).count() / double(polls.size() - 1);
    EXPECT_NEAR(pollMeanMs, 500.0, 5.0);
}

}  // namespace
