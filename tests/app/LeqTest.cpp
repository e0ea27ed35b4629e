// The LEQ window and its measurement from the main window: the tick driven by hand against a
// scripted meter (FakeLink), the log, the table, Save and Graph, the ways a measurement ends, the
// commands refused meanwhile; and the real 40 ms timer against qm764-meter-sim in a second process.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <ostream>

#include "FileSizeLimit.h"
#include "MainFixture.h"
#include "MeterProcess.h"
#include "ServiceCommandList.h"
#include "app/ULEQ.h"
#include "app/files/StringGridModel.h"
#include "app/graph/UGraph.h"
#include "meter/ui/USetup.h"
#include "platform/chart/PESGraph.h"
#include "platform/vdlnk/TcpLink.h"

using namespace qm764;
using namespace qm764::app::testing;

namespace {

// The one refusal text that every meter command gives while a measurement holds the meter; the
// refusal test expects exactly this for each command.
const QString Busy = TProgramState::kMeterBusyWithLeq;

// One status reply as the measurement reads it: the level and the meter's clock (BCD).
struct Reading {
    // Level in dB. Every reading sent without an explicit level uses 50.0, which the helpers also
    // use as each second's opening reading.
    double level = 50.0;
    // BCD clock bytes: the defaults read 14:15:10 on 27/03/26, the moment the expected rows and
    // At141510 are built from.
    std::uint8_t second = 0x10, minute = 0x15, hour = 0x14, month = 0x03, day = 0x27, year = 0x26;
};

// Builds a status reply frame with STX, the level, the six clock bytes and ETX at the offsets the
// measurement decodes; every other byte stays zero.
protocol::TMeterReply replyFor(const Reading& r) {
    protocol::TMeterReply reply{};
    reply[0] = protocol::STX;
    // Level as whole tenths, big-endian in bytes 5 and 6. For example, 62.0 gives 620, so byte 5
    // is 0x02 and byte 6 is 0x6C. Adding 0.5 rounds a positive level to the nearest tenth.
    const int tenths = int(r.level * 10 + 0.5);
    reply[5] = std::uint8_t(tenths >> 8);
    reply[6] = std::uint8_t(tenths & 0xFF);
    reply[15] = r.second;
    reply[16] = r.minute;
    reply[17] = r.hour;
    reply[19] = r.month;
    reply[20] = r.day;
    reply[21] = r.year;
    reply[31] = protocol::ETX;
    return reply;
}

// Dates of the scripted meter: 27 March 2026, as days since 30 December 1899.
const double Mar27 = double(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 27)));
// The expected chart x of the first second: the day number plus 51310 of the day's 86400 seconds.
const double At141510 = Mar27 + (14 * 3600 + 15 * 60 + 10) / 86400.0;

// Drives the measurement by hand. The fake link answers every command with `reply`, so a test sets
// the meter's next answer by replacing it and then calls the timer handler once per poll.
class LeqFixture : public MainFixture {
public:
    void SetUp() override {
        MainFixture::SetUp();
        // Texts in a fixed form whatever the machine's settings; the measurement takes the locale
        // when the main window is made.
        savedLocale = QLocale();
        // The C locale gives dates such as "27 Mar 2026" and a dot as the decimal mark in the
        // table, the log and the saved files.
        QLocale::setDefault(QLocale::c());
        link.responder = [this](const protocol::TMeterCommand&) { return reply; };
        main = shownMain();
    }
    void TearDown() override {
        // The window goes first, before the locale is restored and the base fixture tears down
        // what the window was made with.
        main.reset();
        QLocale::setDefault(savedLocale);
        MainFixture::TearDown();
    }

    // Opens the window through the main window's menu handler, as a user would.
    TfrmLEQ& openLeq() {
        main->LEQ1Click();
        EXPECT_TRUE(main->LEQWindow);
        return *main->LEQWindow;
    }
    // Chooses a listed duration, or types any other text, and presses Start.
    void start(const QString& duration) {
        QComboBox& box = *main->LEQWindow->cmbTimeSelect;
        // findText needs an exact match. A text not in the list, such as "2 hours", is typed into
        // the editable box instead.
        const int item = box.findText(duration);
        if (item >= 0)
            box.setCurrentIndex(item);
        else
            box.setEditText(duration);
        main->LEQWindow->btnLEQClick();
    }
    // One LEQTimer tick, answered with the given reading.
    void poll(const Reading& r) {
        reply = replyFor(r);
        main->LEQTimerTimer();
    }
    void failedPoll() {
        // Makes the link fail the read, then ticks once. Failures add up across good polls: 25,
        // then 25 more, then the 51st ends the measurement.
        link.fail(Op::Read);
        main->LEQTimerTimer();
    }
    // One second on the meter's clock: its opening reading, then the added ones.
    void second(std::uint8_t byte, std::initializer_list<double> added) {
        // A poll whose clock differs from the previous one closes the previous second and adds its
        // row. The opening reading is logged but is not counted in the second's SPL: readings of
        // 50, 60 and 62 give 61.0.
        poll({50.0, byte});
        for (double level : added) poll({level, byte});
    }

    const files::StringGridModel& grid() { return main->LEQWindow->grid(); }
    // All cells of row r. Row 0 holds the column titles.
    QStringList row(int r) {
        QStringList cells;
        for (int c = 0; c < grid().ColCount(); ++c) cells << grid().Cells(c, r);
        return cells;
    }
    QString logFile() const { return dir.filePath("data/temp/LEQ.txt"); }
    // The log's lines split on CRLF, with the empty piece after the final CRLF dropped. "(no log)"
    // stands for a file that could not be opened, so any comparison with expected lines fails.
    QStringList logLines() const {
        QFile f(logFile());
        if (!f.open(QIODevice::ReadOnly)) return {"(no log)"};
        QStringList lines = QString::fromLocal8Bit(f.readAll()).split("\r\n");
        if (lines.back().isEmpty()) lines.removeLast();
        return lines;
    }
    // The state every ending must leave behind: the measurement timer stopped, supervision polling
    // running again, the flag cleared, and the last link call a Close.
    void expectEnded() {
        EXPECT_FALSE(main->LEQTimer->isActive());
        EXPECT_TRUE(main->MainTimer->isActive());
        EXPECT_FALSE(main->State.LeqRunning);
        ASSERT_FALSE(link.calls.empty());
        EXPECT_EQ(link.calls.back().op, Op::Close) << "the meter is left to the transactions again";
    }

    // 50.0 dB at 14:15:10 until a test replaces it.
    protocol::TMeterReply reply = replyFor({});
    std::unique_ptr<TfrmMain> main;
    QLocale savedLocale;
};

using LeqWindow = LeqFixture;

TEST_F(LeqWindow, OneWindowWithItsTableAndDurationsRestoredWhenAskedAgain) {
    main->resize(1280, 781);  // room for the whole window
    TfrmLEQ& w = openLeq();
    QMdiSubWindow* frame = w.frameWindow();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->windowTitle(), "LEQ");
    EXPECT_EQ(w.size(), QSize(982, 580));
    EXPECT_EQ(w.LEQGrid->width(), 537);
    EXPECT_EQ(row(0), QStringList({"No", "Date", "TIME", "SPL", "Leq"}));
    // The title row plus one empty data row, as a fresh window shows it.
    EXPECT_EQ(grid().RowCount(), 2);
    EXPECT_EQ(w.cmbTimeSelect->count(), 10);
    EXPECT_EQ(w.cmbTimeSelect->currentText(), "10 sec");
    EXPECT_TRUE(w.cmbTimeSelect->isEditable());
    for (QPushButton* b : {w.btnLEQ, w.Button1, w.Button2, w.Button3})
        EXPECT_EQ(b->accessibleName(), b->text());

    // Start empties the model, which would give the columns their default widths back. The date and
    // time columns may grow beyond their widths to show their texts whole.
    start("10 sec");
    second(0x10, {});
    // A poll in the next second closes 14:15:10, so row 1 holds the date and time texts whose
    // widths are checked.
    poll({50.0, 0x11});
    const QFontMetrics metrics(w.LEQGrid->font());
    const int least[] = {65, 75, 100, 75, 75};
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        const int width = w.LEQGrid->columnWidth(c);
        if (c == 1 || c == 2)
            EXPECT_GE(width, std::max(least[c], metrics.horizontalAdvance(row(1)[c]) + 4));
        else
            EXPECT_EQ(width, least[c]);
    }

    frame->showMinimized();
    // Asking again restores the minimised frame of the same window instead of making a second one.
    main->LEQ1->trigger();
    EXPECT_EQ(main->LEQWindow, &w);
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_EQ(main->ClientArea->subWindowList().size(),
              3);  // the control panel, the Real-Time Graph and this
}

TEST_F(LeqWindow, RefusedWhileTheMeterRecords) {
    // With the meter recording, LEQ is refused with a message and no window is made.
    main->Meter.MeterRecording = true;
    main->LEQ1Click();
    EXPECT_EQ(messages, std::vector<QString>{"The meter is recording data, please stop recording first ."});
    EXPECT_FALSE(main->LEQWindow);
}

TEST_F(LeqWindow, SecondsFillTableLogAndBoxesOverTheLinkHeldOpen) {
    openLeq();
    main->Meter.MeterCommand[5] = 0x2A;  // the last supervision poll's sequence
    // The trace starts at the measurement's Start, leaving out the calls made when the window
    // opened.
    link.calls.clear();
    start("1 minute");
    EXPECT_TRUE(main->LEQTimer->isActive());
    // Supervision polling pauses for as long as the measurement runs.
    EXPECT_FALSE(main->MainTimer->isActive());
    EXPECT_TRUE(main->State.LeqRunning);

    // Nine polls in all, 3 + 2 + 1 + 2 + 1; the last one only closes 14:15:13.
    second(0x10, {60.0, 62.0});
    second(0x11, {70.0});
    second(0x12, {});
    second(0x13, {65.0});
    poll({50.0, 0x14});

    const QStringList rows[] = {
        {"1", "27 Mar 2026", "14:15:10", "61.0", "61.0"},
        {"2", "27 Mar 2026", "14:15:11", "70.0", "67.5"},
        {"3", "27 Mar 2026", "14:15:12", "", ""},
        {"4", "27 Mar 2026", "14:15:13", "65.0", "67.0"},
    };
    EXPECT_EQ(grid().RowCount(), 5);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(row(r), rows[r - 1]) << r;
    EXPECT_EQ(main->LEQWindow->edtLEQValue->text(), "67.0");
    // Four seconds done of the sixty.
    EXPECT_EQ(main->LEQWindow->edtTimeLeft->text(), "0:0:56");

    EXPECT_EQ(logLines(), QStringList({"14:15:10\t50.0", "14:15:10\t60.0", "14:15:10\t62.0", "14:15:11\t50.0",
                                       "14:15:11\t70.0", "14:15:12\t50.0", "14:15:13\t50.0", "14:15:13\t65.0",
                                       "14:15:14\t50.0"}));
    // The link is reopened once with a 100 ms time-out, then stays open for all nine polls, each a
    // write, a flush and a read.
    std::string polls = "Close Open Timeouts(100)";
    for (int i = 0; i < 9; ++i) polls += " Write(A) Flush Read";
    EXPECT_EQ(link.trace(), polls);
    // Every poll repeats the sequence byte of the last supervision poll.
    for (const auto& frame : link.framesWritten())
        EXPECT_EQ(frame, (protocol::TMeterCommand{0x02, 'A', 0, 0, 0, 0x2A, 0x03}));
}

TEST_F(LeqWindow, AClockThatDoesNotDecodeGivesTheComputersTimeInTextsAndLog) {
    openLeq();
    start("1 minute");
    // 0x5A does not decode as a BCD second, so these two polls use the fixture's computer time.
    // The poll at 0x11 closes that second; its SPL 61.0 is the added reading, with the opening
    // 60.0 left out.
    poll({60.0, 0x5A});
    poll({61.0, 0x5A});
    poll({62.0, 0x11});
    EXPECT_EQ(row(1), QStringList({"1", "13 Dec 2026", "12:00:00", "61.0", "61.0"}));
    EXPECT_EQ(logLines().first(), "12:00:00\t60.0");
    // Once the clock decodes again, the log uses the meter's time.
    EXPECT_EQ(logLines().last(), "14:15:11\t62.0");
}

// Every way a measurement ends leaves the timers, the flag, the link and the log alike.
struct EndCase {
    const char* name;
    std::function<void(LeqFixture&)> run;  // starts and ends the measurement
    std::vector<QString> messages;
    int rows;
    QString timeLeft;
    // Lets gtest name each case in its output.
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class LeqEnd : public LeqFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(LeqEnd, StopsTheTimerClosesLogAndLinkAndPollingComesBack) {
    const EndCase& c = GetParam();
    openLeq();
    c.run(*this);
    EXPECT_EQ(messages, c.messages);
    expectEnded();
    // Once the window is closed there is no table or time-left field to check, so the WindowClosed
    // case stops here.
    if (!main->LEQWindow) return;
    EXPECT_EQ(grid().dataRowCount(), c.rows);
    EXPECT_EQ(main->LEQWindow->edtTimeLeft->text(), c.timeLeft);
    // Every successful poll was logged, and the log is complete on disk.
    const auto reads = std::count_if(link.calls.begin(), link.calls.end(),
                                     [](const auto& call) { return call.op == Op::Read; });
    // Each successful read adds exactly one log line, so lines equal reads minus failed reads.
    EXPECT_EQ(logLines().size(), reads - main->Leq.failures());
    // A late tick changes nothing.
    const auto calls = link.calls.size();
    // After the end, a tick that still arrives touches the link no more.
    main->LEQTimerTimer();
    EXPECT_EQ(link.calls.size(), calls);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeqEnd,
    ::testing::Values(EndCase{"TenSecondsRunOut",
                              [](LeqFixture& t) {
                                  t.start("10 sec");
                                  // The raw bytes 0 to 9 are also valid BCD seconds. Each second
                                  // gets its opening reading and one reading of 60.
                                  for (std::uint8_t s = 0; s < 10; ++s) {
                                      t.second(s, {60.0});
                                      // Ten seconds done is not yet the end; the poll that closes
                                      // the tenth second ends it.
                                      EXPECT_TRUE(t.main->State.LeqRunning) << int(s);
                                  }
                                  t.poll({60.0, 0x10});
                              },
                              {},
                              10,
                              "0:0:0"},
                      EndCase{"TheFiftyFirstFailedPoll",
                              [](LeqFixture& t) {
                                  t.start("10 sec");
                                  for (int i = 0; i < 25; ++i) t.failedPoll();
                                  t.second(0x10, {60.0});  // good polls between forgive nothing
                                  t.second(0x11, {});
                                  for (int i = 0; i < 25; ++i) t.failedPoll();
                                  // Fifty failures so far, and the measurement still runs.
                                  EXPECT_TRUE(t.main->State.LeqRunning);
                                  t.failedPoll();
                              },
                              {meter::kLeqFailMessage},
                              1,
                              "0:0:9"},
                      EndCase{"Stop",
                              [](LeqFixture& t) {
                                  // One second closed out of 3600, leaving 0:59:59.
                                  t.start("1 hour");
                                  t.second(0x10, {60.0});
                                  t.poll({60.0, 0x11});
                                  t.main->LEQWindow->Button1Click();
                              },
                              {},
                              1,
                              "0:59:59"},
                      EndCase{"TypedDurationRightAfterProgramStartEndsAtTheFirstSecond",
                              [](LeqFixture& t) {
                                  t.start("2 hours");
                                  t.second(0x10, {60.0});
                                  t.poll({60.0, 0x11});
                              },
                              {},
                              1,
                              "0:0:0"},
                      EndCase{"WindowClosed",
                              [](LeqFixture& t) {
                                  t.start("1 minute");
                                  t.second(0x10, {60.0});
                                  t.poll({60.0, 0x11});
                                  // A guarded pointer, so the test can check that the window is
                                  // deleted once the deferred deletes run.
                                  QPointer<TfrmLEQ> window = t.main->LEQWindow;
                                  window->frameWindow()->close();
                                  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                                  EXPECT_TRUE(window.isNull());
                                  // The main window's own pointer to the LEQ window is cleared as
                                  // well.
                                  EXPECT_TRUE(t.main->LEQWindow.isNull());
                              },
                              {},
                              1,
                              "0:0:59"}));

TEST_F(LeqWindow, EachStartEmptiesTableAndLogAndStopTwiceDisturbsNothing) {
    openLeq();
    start("1 minute");
    second(0x10, {60.0});
    poll({60.0, 0x11});
    // Start while running starts over.
    start("1 minute");
    // Start empties the table and truncates the log.
    EXPECT_EQ(grid().dataRowCount(), 0);
    EXPECT_TRUE(logLines().isEmpty());
    second(0x20, {70.0});
    main->LEQWindow->Button1Click();
    // A second Stop finds nothing running and changes nothing that the log check below can see.
    main->LEQWindow->Button1Click();
    EXPECT_EQ(logLines(), QStringList({"14:15:20\t50.0", "14:15:20\t70.0"}));

    start("1 minute");
    EXPECT_EQ(grid().RowCount(), 2);
    // A new Start leaves the one empty data row of a fresh window.
    EXPECT_EQ(row(1), QStringList({"", "", "", "", ""}));
    second(0x30, {80.0});
    poll({50.0, 0x31});
    EXPECT_EQ(row(1), QStringList({"1", "27 Mar 2026", "14:15:30", "80.0", "80.0"}));
    EXPECT_EQ(logLines(), QStringList({"14:15:30\t50.0", "14:15:30\t80.0", "14:15:31\t50.0"}));
}

TEST_F(LeqWindow, WithoutALogFolderTheMeasurementRunsAndLogsNothing) {
    QDir().mkpath(dir.filePath("data"));
    // With a file in the folder's place, the log folder cannot be made. The table still fills,
    // nothing is said, and no log file appears.
    QFile blocker(dir.filePath("data/temp"));  // a file where the folder would go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    openLeq();
    start("1 minute");
    second(0x10, {60.0});
    poll({50.0, 0x11});
    EXPECT_EQ(row(1), QStringList({"1", "27 Mar 2026", "14:15:10", "60.0", "60.0"}));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(QFile::exists(logFile()));
}

TEST_F(LeqWindow, SaveWritesEveryRowWithItsTrailingTabs) {
    // Save writes columns 1 to 4 of each data row, each cell followed by a tab, without the title
    // row or the No column. The fresh window's empty row therefore gives four tabs.
    struct Case {
        const char* name;
        std::function<void()> fill;
        QByteArray file;
    };
    const Case cases[] = {
        {"fresh window: its one empty row", [] {}, "\t\t\t\t\r\n"},
        {"three seconds, one without readings",
         [this] {
             start("1 minute");
             second(0x10, {60.0});
             second(0x11, {});
             second(0x12, {70.0});
             poll({50.0, 0x13});
         },
         "27 Mar 2026\t14:15:10\t60.0\t60.0\t\r\n"
         "27 Mar 2026\t14:15:11\t\t\t\r\n"
         "27 Mar 2026\t14:15:12\t70.0\t66.0\t\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openLeq();
        c.fill();
        // A file name per case, numbered by the save requests so far, so no case overwrites
        // another's file.
        const QString file = dir.filePath(QString("saved %1.txt").arg(saveRequests.size()));
        // The scripted answer of the save dialog, used once. With no answer scripted, the
        // cancelled case below gets none.
        saveAnswers = {file};
        main->LEQWindow->Button2Click();
        ASSERT_FALSE(saveRequests.empty());
        EXPECT_EQ(saveRequests.back().filter, "|*.txt");
        EXPECT_EQ(saveRequests.back().defaultSuffix, "txt");
        EXPECT_EQ(saveRequests.back().folder, main->UserFolder);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.file);
        main->LEQWindow->frameWindow()->close();
        // Runs the deferred delete, so the next openLeq makes a fresh window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Cancelled: nothing written, nothing said.
    openLeq();
    const auto before = QDir(dir.path()).entryList(QDir::Files);
    main->LEQWindow->Button2Click();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    EXPECT_TRUE(messages.empty());
}

// Save over a file the user has, on a full disk: the old file stays and the user is told, as File >
// Save tells.
TEST_F(LeqWindow, SaveOnAFullDiskKeepsTheOldFileAndSaysSo) {
    openLeq();
    start("1 minute");
    // Seven closed seconds plus one in progress. The rows add up to more than the 100 bytes the
    // limit allows.
    for (int s = 0; s < 8; ++s) second(0x10 + s, {60.0 + s});
    const QString file = dir.filePath("seconds.txt");
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old seconds\r\n") == 13);
    old.close();
    saveAnswers = {file};
    {
        // The limit holds only within this block, while Save writes.
        FileSizeLimit limit(100);
        main->LEQWindow->Button2Click();
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith("Cannot write file \"" + file + "\". ")) << messages[0].toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old seconds\r\n");
    // No partial or temporary file is left beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList({"seconds.txt*"}, QDir::Files), QStringList{"seconds.txt"});
}

TEST_F(LeqWindow, GraphOfAnEmptyTableSaysSoAndMakesNoWindow) {
    openLeq();
    // A fresh window's empty row gives no graph.
    EXPECT_EQ(main->LEQWindow->Button3Click(), nullptr);
    start("1 minute");
    // Nothing can be graphed yet, so a second refusal follows.
    second(0x10, {60.0});  // the first second is still in progress
    EXPECT_EQ(main->LEQWindow->Button3Click(), nullptr);
    EXPECT_EQ(messages, std::vector<QString>(2, app::kNoDataToGraph));
    // No graph subwindow was added.
    EXPECT_EQ(main->ClientArea->subWindowList().size(), 3);  // the panel, the Real-Time Graph, LEQ
}

TEST_F(LeqWindow, GraphDrawsSplAndLeqAndGoesWithTheWindow) {
    openLeq();
    start("1 minute");
    second(0x10, {60.0});
    second(0x11, {});
    second(0x12, {70.0});
    poll({50.0, 0x13});
    QPointer<TfrmGraph> graph = main->LEQWindow->Button3Click();
    ASSERT_TRUE(graph);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(graph->windowTitle(), "Leq");
    // The graph made from the LEQ table has its Leq calculation button disabled and a sampling
    // rate of "1".
    EXPECT_FALSE(graph->bunCalLEQ->isEnabled());
    EXPECT_EQ(graph->txtSamplingRate->currentText(), "1");
    const PESGraph& chart = *graph->PESGraph1;
    ASSERT_EQ(chart.Subsets(), 2);
    ASSERT_EQ(chart.Points(), 3);
    EXPECT_EQ(chart.SubsetLabels(0), "SPL");
    EXPECT_EQ(chart.SubsetLabels(1), "Leq");
    EXPECT_EQ(chart.SubsetColors(0), chart::PEargb(255, 0, 0, 0));
    EXPECT_EQ(chart.SubsetColors(1), chart::PEargb(255, 255, 0, 0));
    // The levels come from the table's texts: the third second's Leq of 10 log10(4e6) reads "66.0".
    const float null = float(chart.NullDataValueY());
    const struct {
        double x;
        float spl, leq;
    } points[] = {{At141510, 60.0f, 60.0f},
                  {At141510 + 1 / 86400.0, null, null},
                  {At141510 + 2 / 86400.0, 70.0f, 66.0f}};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        for (int s = 0; s < 2; ++s) EXPECT_NEAR(chart.XDataII(s, p), points[p].x, 1e-9);
        EXPECT_NEAR(chart.YData(0, p), points[p].spl, 1e-3);
        EXPECT_NEAR(chart.YData(1, p), points[p].leq, 1e-3);
    }
    // The second without readings holds no level: the statistics and the cursors leave it out, and
    // cursor A, which the slider puts on it, shows empty fields.
    const std::pair<QLineEdit*, QString> fields[] = {
        {graph->txtDataNo, "2"},     {graph->txtAvgAll, "65.0"}, {graph->txtMax, "70.0"},
        {graph->txtMin, "60.0"},     {graph->txtCursorA, ""},    {graph->txtCursorATime, ""},
        {graph->txtCursorB, "70.0"}, {graph->txtMaxAB, "70.0"},  {graph->txtMinAB, "70.0"},
        {graph->txtAvgAB, "70.0"},
    };
    for (const auto& [field, text] : fields)
        EXPECT_EQ(field->text(), text) << field->objectName().toStdString();
    EXPECT_EQ(chart.VertLineAnnotationText(0), "");

    main->LEQWindow->frameWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing the LEQ window takes its graph with it.
    EXPECT_TRUE(graph.isNull());
}

TEST(LeqRowDateTime, ReadsWhatTheMeasurementWrites) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QDate date(2026, 3, 27);
    const QTime time(14, 15, 10);
    for (const QLocale& locale : {QLocale::c(), us, QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        // Each locale's own date and time formats, written and then read back, give the same day
        // number as At141510.
        const auto x = app::leqRowDateTime(locale.toString(date, meter::leqDateFormat(locale)),
                                           locale.toString(time, meter::leqTimeFormat(locale)), locale);
        ASSERT_TRUE(x);
        EXPECT_NEAR(*x, At141510, 1e-9);
    }
    // An empty date or an hour of 25 gives no value.
    EXPECT_FALSE(app::leqRowDateTime("", "14:15:10", QLocale::c()));
    EXPECT_FALSE(app::leqRowDateTime("27 Mar 2026", "25:00:00", QLocale::c()));
}

// While a measurement holds the meter, every other command that would open it is refused in words,
// and neither the link nor the timers notice.
TEST_F(LeqWindow, OtherMeterCommandsAreRefusedWhileItRuns) {
    main->Setup1Click();
    TfrmSetup& setup = *main->State.frmSetup;
    openLeq();
    start("1 minute");
    second(0x10, {60.0});
    std::vector<NamedCommand> commands = {
        {"Load Data", [this] { main->LoadData1Click(); }},
        {"Erase Memory", [this] { main->EraseMemory1Click(); }},
        {"a key on the panel", [this] { main->sendKey(protocol::cmdKeyRec); }},
    };
    // The service commands of the Setup window, opened before the measurement starts, join the
    // list.
    for (NamedCommand& c : serviceCommands(setup)) commands.push_back(std::move(c));
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const auto calls = link.calls.size();
        c.command();
        EXPECT_EQ(messages, std::vector<QString>{Busy});
        // A refusal makes no link call and leaves the measurement's timer running and supervision
        // paused.
        EXPECT_EQ(link.calls.size(), calls);
        EXPECT_TRUE(main->LEQTimer->isActive());
        EXPECT_FALSE(main->MainTimer->isActive());
    }
    // The refused commands did not disturb the measurement: the second at 14:15:10 still closes
    // with 60.0.
    poll({50.0, 0x11});
    EXPECT_EQ(row(1), QStringList({"1", "27 Mar 2026", "14:15:10", "60.0", "60.0"}));

    main->LEQWindow->Button1Click();
    messages.clear();
    main->LoadData1Click();
    // Once stopped, Load Data no longer answers Busy; it gets the main window's ordinary reply
    // instead.
    EXPECT_EQ(messages, std::vector<QString>{"There is no connection with meter !"});
}

// The real timer against the simulated meter in its own process, over the tcp link.
class LeqOverTcp : public MainFixture {
protected:
    void TearDown() override {
        main.reset();
        MainFixture::TearDown();
    }
    // The main window is made with the real TCP link to the simulator, and Start runs on the real
    // 40 ms timer. Port 0 means the simulator process did not come up.
    void openOver(vdlnk::test::MeterProcess& process, vdlnk::TcpLink& tcp) {
        ASSERT_NE(process.port(), 0) << "qm764-meter-sim did not start";
        auto env = environment();
        env.link = &tcp;
        main = std::make_unique<TfrmMain>(env);
        main->resize(1100, 720);
        main->show();
        main->LEQ1Click();
        ASSERT_TRUE(main->LEQWindow);
        main->LEQWindow->cmbTimeSelect->setCurrentIndex(1);  // 1 minute
        main->LEQWindow->btnLEQClick();
    }
    std::unique_ptr<TfrmMain> main;
};

TEST_F(LeqOverTcp, AShortMeasurementFillsTheTableFromTheMeter) {
    vdlnk::test::MeterProcess process;
    vdlnk::TcpLink tcp("127.0.0.1", process.port());
    ASSERT_NO_FATAL_FAILURE(openOver(process, tcp));
    const files::StringGridModel& grid = main->LEQWindow->grid();
    // Waits up to 15 s for three closed seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid.dataRowCount() >= 3; }, 15000));
    main->LEQWindow->Button1Click();
    EXPECT_TRUE(messages.empty());
    ASSERT_GE(grid.dataRowCount(), 3);
    // A machine under load may starve the meter's process past the 100 ms time-out now and then, and
    // a second may then hold only its opening reading: every level shown is the meter's, though.
    int levels = 0;
    for (int r = 1; r <= grid.dataRowCount(); ++r) {
        SCOPED_TRACE(r);
        if (grid.Cells(3, r).isEmpty()) continue;
        bool ok = false;
        const float spl = QLocale().toFloat(grid.Cells(3, r), &ok);
        ASSERT_TRUE(ok);
        // A plausible range for a sound level from the simulator.
        EXPECT_GE(spl, 20.0f);
        EXPECT_LE(spl, 140.0f);
        ++levels;
    }
    EXPECT_GE(levels, 2);
    EXPECT_LT(main->Leq.failures(), 10);
    EXPECT_TRUE(main->MainTimer->isActive());
    // One supervision tick after the measurement finds the meter connected again.
    main->MainTimerTimer();
    EXPECT_TRUE(main->Meter.Connected);
}

TEST_F(LeqOverTcp, AMeterThatDropsTheLineEndsItAtTheFiftyFirstFailure) {
    // The simulator, started with --disconnect-after 30, drops the line; every later poll fails
    // until the 51st failure ends the measurement with kLeqFailMessage.
    vdlnk::test::MeterProcess process({"--disconnect-after", "30"});
    vdlnk::TcpLink tcp("127.0.0.1", process.port());
    ASSERT_NO_FATAL_FAILURE(openOver(process, tcp));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->State.LeqRunning; }, 20000));
    EXPECT_EQ(messages, std::vector<QString>{meter::kLeqFailMessage});
    EXPECT_EQ(main->Leq.failures(), 51);
    EXPECT_FALSE(main->LEQTimer->isActive());
    EXPECT_TRUE(main->MainTimer->isActive());
    // A new connection answers again.
    main->MainTimerTimer();
    EXPECT_TRUE(main->Meter.Connected);
}

}  // namespace
