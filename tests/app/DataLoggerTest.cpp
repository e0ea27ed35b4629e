// Load Data and Erase Memory from the main window, the "DataLogger" window they fill, and the data
// set it shows: against a scripted meter (FakeLink), the in-process simulated meter and, for a line
// that drops, qm764-meter-sim as a second process.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <deque>
#include <functional>
#include <ostream>

#include "AnswerModal.h"
#include "MainFixture.h"
#include "MeterProcess.h"
#include "ServiceCommandList.h"
#include "app/UDateTime.h"
#include "app/ULEQ.h"
#include "app/UOpenSave.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/graph/GraphTextForms.h"
#include "app/graph/SeriesStatistics.h"
#include "app/graph/UGraph.h"
#include "controls/Slider2.h"
#include "meter/DataSetStore.h"
#include "platform/chart/PESGraph.h"
#include "platform/simmeter/SimulatedMeter.h"
#include "platform/vdlnk/SimLink.h"
#include "platform/vdlnk/TcpLink.h"

using namespace qm764;
using namespace qm764::app::testing;
using qm764::app::TAnswer;
using qm764::app::TButtons;

namespace {

// A second as a fraction of a day, since sample times and set starts are day counts.
constexpr double Second = 1.0 / 86400.0;
// Message texts as the program shows them, spelling included; ErrorCode is followed by the number
// of the step that failed.
const QString NoConnection = "There is no connection with meter !";
const QString ErrorCode = "There was error,please try again!   error code=";

// Written apart from the code under test: days since 30 December 1899 plus the time of day.
double dayCount(const QDate& date, const QTime& time) {
    // The time of day adds its fraction: 10:00:00 adds 36000000 / 86400000 = 0.41667 to the whole
    // days.
    return double(QDate(1899, 12, 30).daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

// Two decimal digits as BCD, for 0 to 99 only: bcd(26) is (2 << 4) | 6 = 0x26.
std::uint8_t bcd(int value) {
    return std::uint8_t((value / 10) << 4 | (value % 10));
}

// A logger memory as the meter keeps it: the header page, then the sets back to back.
struct LoggedSet {
    QDateTime start;
    // Seconds between samples; written into a single byte of the set header.
    int interval = 1;
    std::vector<double> levels;
    std::uint8_t mode = 0x03;  // dBA, FAST
};

// The header page is 256 zero bytes with a few fields filled in at the end. Each set is a 16-byte
// header, two bytes per sample and a closing 0x5A 0xA5. statedSets lets a test put a set count in
// the header that differs from the number of sets written.
std::vector<std::uint8_t> loggerMemory(const std::vector<LoggedSet>& sets,
                                       std::optional<int> statedSets = {}) {
    std::vector<std::uint8_t> m(256, 0x00);
    for (const LoggedSet& set : sets) {
        const QDate d = set.start.date();
        const QTime t = set.start.time();
        const auto n = std::uint32_t(set.levels.size());
        // Set header: two marker bytes and a zero; year (less 2000), month, day, hour, minute and
        // second in BCD; a zero and the interval; the sample count as 24 bits high byte first; the
        // mode; a closing zero.
        for (int b : {0xA5, 0x5A, 0x00, int(bcd(d.year() - 2000)), int(bcd(d.month())), int(bcd(d.day())),
                      int(bcd(t.hour())), int(bcd(t.minute())), int(bcd(t.second())), 0x00, set.interval,
                      int(n >> 16 & 0xFF), int(n >> 8 & 0xFF), int(n & 0xFF), int(set.mode), 0x00})
            m.push_back(std::uint8_t(b));
        for (double level : set.levels) {
            // Rounded to whole tenths and stored high byte first: 55.5 gives 555, that is 0x02
            // then 0x2B.
            const int tenths = int(level * 10 + 0.5);
            m.push_back(std::uint8_t(tenths >> 8));
            m.push_back(std::uint8_t(tenths & 0xFF));
        }
        m.push_back(0x5A);
        m.push_back(0xA5);
    }
    // The count takes two bytes, so a stated 4001 fits as 0x0F, 0xA1.
    const int count = statedSets.value_or(int(sets.size()));
    // The end address is the index of the last used byte. For displaySets the sets take 38 + 22 +
    // 26 + 20 + 18 = 124 bytes after the 256, so 380 bytes in all and an end address of 379.
    const int end = int(m.size()) - 1;
    m[0] = 0x04;
    m[31] = 0x05;
    m[9] = std::uint8_t(count >> 8), m[10] = std::uint8_t(count);
    m[11] = std::uint8_t(end >> 16), m[12] = std::uint8_t(end >> 8), m[13] = std::uint8_t(end);
    return m;
}

const QDateTime SetsStart(QDate(2026, 12, 13), QTime(10, 0, 0));

// Five sets for the display: ten samples 2 s apart with repeated extremes, two, four 5 s apart, one
// and none.
std::vector<LoggedSet> displaySets() {
    // The second set is written with mode 0x00 and is listed as dBC, SLOW; the last set has no
    // samples at all.
    return {{SetsStart, 2, {50.0, 55.0, 70.0, 60.0, 70.0, 40.0, 45.0, 40.0, 52.0, 58.0}},
            {SetsStart.addSecs(3600), 1, {60.0, 61.0}, 0x00},
            {SetsStart.addSecs(7200), 5, {65.0, 66.0, 67.0, 68.0}},
            {SetsStart.addSecs(10800), 1, {80.0}},
            {SetsStart.addSecs(14400), 3, {}}};
}

// The main window against a meter whose logger memory the test writes; it echoes the erase frame.
class DataLogger : public MainFixture {
public:
    // What the cases of a table arrange.
    using MainFixture::link;
    // What nextBlock serves; a test replaces it before the download begins.
    std::vector<std::uint8_t> memory = loggerMemory(displaySets());
    std::optional<protocol::TMeterReply> eraseReply;  // instead of the echo

    // Queues goodReads successful results for reads, then one failing result: failReadAfter(4)
    // lets four reads through and fails the fifth.
    void failReadAfter(int goodReads) {
        link.results[Op::Read].assign(std::size_t(goodReads), 0);
        link.results[Op::Read].push_back(1);
    }

protected:
    // Offset in memory of the next block to serve; the dump-start frame resets it.
    std::size_t dumpAt = 0;
    // Taken when the fixture is built, before SetUp changes the default, so TearDown can put the
    // user's locale back.
    const QLocale userLocale;

    void SetUp() override {
        MainFixture::SetUp();
        // The expected texts are written with a decimal point and day-first dates.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        answerQuestions(false);
        // The fixture's responder is kept for every frame this wrapper does not answer itself. The
        // wrapper picks the dump and erase frames by their command code in byte 1.
        auto status = link.responder;
        link.responder = [this, status](const protocol::TMeterCommand& frame) {
            switch (frame[1]) {
                case protocol::cmdDumpStart:
                    dumpAt = 0;
                    return nextBlock();
                case protocol::cmdDumpNext:
                    return nextBlock();
                case 'e': {
                    if (eraseReply) return *eraseReply;
                    // The echo is the erase frame copied into a reply, with the remaining bytes
                    // zero.
                    protocol::TMeterReply echo{};
                    std::copy(frame.begin(), frame.end(), echo.begin());
                    return echo;
                }
                default:
                    return status(frame);
            }
        };
    }
    void TearDown() override {
        QLocale::setDefault(userLocale);
        MainFixture::TearDown();
    }

    // Serves the next reply-sized slice of memory, padding past the end with 0xFF. dumpAt moves on
    // by a whole reply even at the end.
    protocol::TMeterReply nextBlock() {
        protocol::TMeterReply r;
        r.fill(0xFF);  // erased memory beyond what is written
        for (std::size_t i = 0; i < r.size() && dumpAt + i < memory.size(); ++i) r[i] = memory[dumpAt + i];
        dumpAt += r.size();
        return r;
    }

    // Shown, identified, and with the calls so far forgotten.
    std::unique_ptr<TfrmMain> connectedMain() {
        auto main = shownMain();
        connect(*main);
        link.calls.clear();
        return main;
    }

    static QString tempFile(const TfrmMain& main) { return main.UserFolder + "temp/DataSetsTemp.tmp"; }

    // Byte 1 of each frame written is its command code.
    std::vector<std::uint8_t> codesWritten() const {
        std::vector<std::uint8_t> codes;
        for (const auto& f : link.framesWritten()) codes.push_back(f[1]);
        return codes;
    }
    bool aborted() const {
        const auto codes = codesWritten();
        return std::find(codes.begin(), codes.end(), protocol::cmdAbort) != codes.end();
    }

    // The eight list columns of one row; a cell with no item reads as empty.
    static std::array<QString, 8> row(const QTableWidget& grid, int r) {
        std::array<QString, 8> texts;
        for (int c = 0; c < 8; ++c)
            if (const QTableWidgetItem* item = grid.item(r, c)) texts[std::size_t(c)] = item->text();
        return texts;
    }
};

struct Refusal {
    const char* name;
    bool connected;
    bool recording;
    QString message;
    // Names the case in gtest's output for a failing parameter.
    friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
};

class LoadDataRefused : public DataLogger, public ::testing::WithParamInterface<Refusal> {};

// A refused Load Data shows only its message: no window is made, nothing reaches the link, and
// polling goes on.
TEST_P(LoadDataRefused, OnlyWithAMessage) {
    const Refusal& c = GetParam();
    auto main = shownMain();
    if (c.connected) connect(*main);
    main->Meter.MeterRecording = c.recording;
    link.calls.clear();
    main->LoadData1->trigger();
    EXPECT_EQ(messages, std::vector<QString>{c.message});
    EXPECT_TRUE(main->State.DataLoggerGraph.isNull());
    EXPECT_TRUE(link.calls.empty()) << link.trace();
    EXPECT_TRUE(main->MainTimer->isActive());
}

// The empty first argument leaves the suite without a prefix; each case is named by its name
// field.
INSTANTIATE_TEST_SUITE_P(
    , LoadDataRefused,
    ::testing::Values(Refusal{"NotConnected", false, false, NoConnection},
                      Refusal{"NotConnectedAndRecording", false, true, NoConnection},
                      Refusal{"Recording", true, true,
                              "The meter is recording data, please stop recording before loading data."}),
    [](const auto& info) { return std::string(info.param.name); });

// What Load Data ends in, by the meter's answers.
struct Outcome {
    const char* name;
    std::function<void(DataLogger&)> arrange;
    QString message;  // empty: none
    // Whether an abort frame was written.
    bool abort;
    // The expected DataLoggerUnsaved mark after the download.
    bool unsaved;
    bool listed;  // the sets are in the list, the first one drawn and the temporary file written
    friend void PrintTo(const Outcome& c, std::ostream* os) { *os << c.name; }
};

class LoadDataOutcome : public DataLogger, public ::testing::WithParamInterface<Outcome> {};

TEST_P(LoadDataOutcome, MessageAbortMarkAndList) {
    const Outcome& c = GetParam();
    // The arrangement runs before connecting, because some cases depend on it: in OpenFails the
    // connect's open succeeds and the download's open is the failing second one.
    c.arrange(*this);
    auto main = connectedMain();
    main->btnDataLogger->click();

    EXPECT_EQ(messages, c.message.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.message});
    EXPECT_EQ(aborted(), c.abort) << link.trace();
    // On an abort, the last two calls must be a flush and then the abort frame.
    if (c.abort) {
        // Flushed, then the abort frame, and nothing read after it.
        ASSERT_GE(link.calls.size(), 2u);
        EXPECT_EQ(link.calls[link.calls.size() - 2].op, Op::Flush);
        EXPECT_EQ(link.calls.back().op, Op::Write);
        EXPECT_EQ(link.calls.back().data.at(1), protocol::cmdAbort);
    }
    EXPECT_EQ(main->State.DataLoggerUnsaved, c.unsaved);
    EXPECT_TRUE(main->MainTimer->isActive()) << "polling resumes";
    EXPECT_FALSE(main->frmScope) << "the progress window is gone";
    // Every outcome here leaves the memory image empty.
    EXPECT_TRUE(main->MemoryImage.empty());

    TfrmGraph* window = main->State.DataLoggerGraph;
    ASSERT_TRUE(window) << "the window is made before the transfer";
    // A window with nothing listed shows one row and 500 points.
    EXPECT_EQ(window->Grid2->rowCount(), c.listed ? 5 : 1);
    EXPECT_EQ(QFile::exists(tempFile(*main)), c.listed);
    EXPECT_EQ(window->PESGraph1->Points(), c.listed ? 10 : 500);
}

INSTANTIATE_TEST_SUITE_P(
    , LoadDataOutcome,
    ::testing::Values(Outcome{"AllWell", [](DataLogger&) {}, {}, false, true, true},
                      Outcome{"MisplacedEndMarker",
                              [](DataLogger& t) {
                                  auto m = loggerMemory(displaySets());
                                  m.back() = 0x00;  // the last set's closing 0xA5
                                  t.memory = m;
                              },
                              {},
                              false,
                              true,
                              true},
                      Outcome{"NoDataSets", [](DataLogger& t) { t.memory = loggerMemory({}); },
                              "There was not any data recorded in momery of meter !", false, false, false},
                      Outcome{"TooManySets",
                              [](DataLogger& t) { t.memory = loggerMemory(displaySets(), 4001); },
                              ErrorCode + "32", true, false, false},
                      Outcome{"OpenFails",
                              [](DataLogger& t) {
                                  t.link.results[Op::Open] = {0, 1};
                              },
                              ErrorCode + "117", true, false, false},
                      Outcome{"HeaderNotFramed",
                              [](DataLogger& t) {
                                  auto m = loggerMemory(displaySets());
                                  // Changes the header byte that loggerMemory sets to 0x05.
                                  m[31] = 0x06;
                                  t.memory = m;
                              },
                              ErrorCode + "121", true, false, false},
                      Outcome{"BlockLostEarly",
                              [](DataLogger& t) {
                                  // The header and two blocks, then a block that never comes: the identify's
                                  // read is the first one.
                                  t.failReadAfter(4);
                              },
                              ErrorCode + "126", true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataLogger, ADownloadMakesTheWindowAndKeepsTheImage) {
    auto main = connectedMain();
    main->LoadData1->trigger();
    ASSERT_TRUE(messages.empty()) << messages.front().toStdString();

    TfrmGraph* window = main->State.DataLoggerGraph;
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), DataLoggerCaption);
    EXPECT_TRUE(window->pnlDataSets->isVisibleTo(window));
    // The window fills the main window's width and its height less the menu bar and 60.
    EXPECT_EQ(window->frameWindow()->geometry(),
              QRect(0, 0, main->width(), main->height() - main->menuBar()->height() - 60));
    EXPECT_TRUE(window->PESGraph1->AllowGraphAnnotHotSpots());
    EXPECT_EQ(delays.back(), 300u);

    // The list, its first row selected and that set drawn.
    EXPECT_EQ(row(*window->Grid2, 0),
              (std::array<QString, 8>{"1", "13/12/2026", "10:00:00", "00:02", "10", "dBA", "FAST", "30-90"}));
    EXPECT_EQ(row(*window->Grid2, 1),
              (std::array<QString, 8>{"2", "13/12/2026", "11:00:00", "00:01", "2", "dBC", "SLOW", "30-90"}));
    // Dates and times are not cut short, whatever the font, and the list widens with its columns: the
    // last is in view beside room for a scroll bar once the window has room for it beside the statistics.
    for (int c : {1, 2})
        EXPECT_GT(window->Grid2->columnWidth(c),
                  window->Grid2->fontMetrics().horizontalAdvance(window->Grid2->item(0, c)->text()));
    window->frameWindow()->resize(1280, window->frameWindow()->height());
    QCoreApplication::processEvents();
    EXPECT_LE(
        window->Grid2->horizontalHeader()->length() + window->Grid2->verticalScrollBar()->sizeHint().width(),
        window->Grid2->viewport()->width());
    const auto selected = window->Grid2->selectedRanges();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().topRow(), 0);
    EXPECT_EQ(window->PESGraph1->Points(), 10);
    EXPECT_EQ(window->txtDataNo->text(), "10");

    // The image as it came, kept to its used bytes.
    QFile file(tempFile(*main));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray kept = file.readAll();
    // The kept file holds whole replies of 32 bytes: the 380-byte memory of displaySets is kept as
    // 384 bytes.
    EXPECT_EQ(kept.size(), (qsizetype(memory.size()) + 31) / 32 * 32) << "whole replies";
    EXPECT_EQ(kept.left(qsizetype(memory.size())),
              QByteArray(reinterpret_cast<const char*>(memory.data()), qsizetype(memory.size())));
    // The end address from the header, 379 for displaySets.
    EXPECT_EQ(main->State.ImageEndAddress, int(memory.size()) - 1);
    EXPECT_EQ(codesWritten().back(), protocol::cmdDumpEnd);
}

// A plain file named temp stops the temp folder from being made. The transfer itself has already
// finished, so nothing is aborted.
TEST_F(DataLogger, ATemporaryFolderThatCannotBeMadeEndsTheDownloadWithItsPath) {
    auto main = connectedMain();
    QFile blocker(main->UserFolder + "temp");  // a file where the folder would go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    main->LoadData1Click();
    EXPECT_EQ(messages, std::vector<QString>{main->UserFolder + "temp"});
    EXPECT_FALSE(aborted());
    EXPECT_FALSE(main->State.DataLoggerUnsaved);
    EXPECT_TRUE(main->MainTimer->isActive());
    // The sets are listed, but none is drawn, and the image stays until the next download.
    TfrmGraph& window = *main->State.DataLoggerGraph;
    EXPECT_EQ(window.Grid2->rowCount(), 5);
    EXPECT_EQ(window.PESGraph1->Points(), 500);
    EXPECT_FALSE(main->MemoryImage.empty());
}

// The second download must bring the minimised window back and replace its five rows with the
// single set now in memory, whose four samples show in txtDataNo.
TEST_F(DataLogger, ASecondDownloadRestoresTheWindowAndReplacesTheList) {
    auto main = connectedMain();
    main->LoadData1Click();
    QPointer<TfrmGraph> window = main->State.DataLoggerGraph.data();
    main->frameOf(window)->showMinimized();
    memory = loggerMemory({displaySets()[2]});
    main->LoadData1Click();
    EXPECT_EQ(main->State.DataLoggerGraph, window) << "the same window";
    EXPECT_FALSE(main->frameOf(window)->isMinimized());
    EXPECT_EQ(window->Grid2->rowCount(), 1);
    EXPECT_EQ(window->txtDataNo->text(), "4");
}

TEST_F(DataLogger, TheWindowTakesTheLookSavedAsTemplate) {
    // Graph Option keeps the look in the program's data folder: the window made by a download reads it
    // from there as every other graph window does.
    PESGraph look;
    // A chart look with a thick grid is stored as the template in the data folder before the main
    // window exists.
    app::InitChart(look, 1, 0, 0.0, 0.0, 30.0f, 130.0f, dir.filePath("data"));
    look.setGridStyle(chart::sgThick);
    ASSERT_TRUE(QDir().mkpath(dir.filePath("data/template")));
    app::StoreChartTemplate(look, app::templatePath(dir.filePath("data")));

    auto main = connectedMain();
    main->LoadData1Click();
    ASSERT_TRUE(main->State.DataLoggerGraph);
    EXPECT_EQ(main->State.DataLoggerGraph->PESGraph1->GridStyle(), chart::sgThick);
}

TEST_F(DataLogger, ATemplateThatCannotBeReadIsShownAndTheDownloadGoesOn) {
    ASSERT_TRUE(QDir().mkpath(dir.filePath("data/template")));
    QFile broken(app::templatePath(dir.filePath("data")));
    // Two bytes that are not a chart file.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x10\0", 2);
    broken.close();

    auto main = connectedMain();
    messages.clear();  // the Real-Time Graph made at the start says the same
    main->LoadData1Click();
    EXPECT_EQ(messages, std::vector<QString>{app::notAChartFile(broken.fileName())});
    ASSERT_TRUE(main->State.DataLoggerGraph);
    EXPECT_EQ(main->State.DataLoggerGraph->Grid2->rowCount(), int(displaySets().size()));
}

// Set index, points, sampling-rate text, slider range and thumbs, and the whole-set fields.
struct Display {
    // The index into displaySets.
    int set;
    int points;
    QString rate;
    int sliderMax, value1, value2;
    QString max, min, avg;
    double maxSeconds, minSeconds;  // after the start
    friend void PrintTo(const Display& c, std::ostream* os) { *os << "set " << c.set; }
};

class ShowDataSet : public DataLogger, public ::testing::WithParamInterface<Display> {};

// Each sample's x is the set start plus k intervals, and the x range ends one interval after the
// last sample: start + points * interval.
TEST_P(ShowDataSet, ChartFieldsAndCursors) {
    const Display& c = GetParam();
    auto main = connectedMain();
    main->LoadData1Click();
    TfrmGraph& window = *main->State.DataLoggerGraph;
    main->ShowDataSet(c.set);

    const LoggedSet set = displaySets()[std::size_t(c.set)];
    const double start = dayCount(set.start.date(), set.start.time());
    const PESGraph& chart = *window.PESGraph1;
    ASSERT_EQ(chart.Points(), c.points);
    EXPECT_DOUBLE_EQ(chart.ManualMinX(), start);
    EXPECT_NEAR(chart.ManualMaxX(), start + c.points * set.interval * Second, 1e-9);
    for (int k = 0; k < c.points; ++k) {
        EXPECT_NEAR(chart.XDataII(0, k), start + k * set.interval * Second, 1e-9) << k;
        EXPECT_FLOAT_EQ(chart.YData(0, k), float(set.levels[std::size_t(k)])) << k;
    }
    const QLocale locale;
    EXPECT_EQ(window.txtStartTime->text(), graph::dateTimeText(start, locale));
    EXPECT_EQ(window.txtSamplingRate->currentText(), c.rate);
    EXPECT_EQ(window.txtDataNo->text(), QString::number(c.points));
    EXPECT_EQ(window.txtMax->text(), c.max);
    EXPECT_EQ(window.txtMin->text(), c.min);
    EXPECT_EQ(window.txtAvgAll->text(), c.avg);
    if (!c.max.isEmpty()) {
        EXPECT_EQ(window.txtMaxTime->text(), graph::dateTimeText(start + c.maxSeconds * Second, locale));
        EXPECT_EQ(window.txtMinTime->text(), graph::dateTimeText(start + c.minSeconds * Second, locale));
    }

    EXPECT_EQ(window.Slider1->Minimum(), 0);
    EXPECT_EQ(window.Slider1->Maximum(), c.sliderMax);
    EXPECT_EQ(window.Slider1->Value1(), c.value1);
    EXPECT_EQ(window.Slider1->Value2(), c.value2);
    EXPECT_EQ(main->State.Graph.CursorAIndex, c.value1);
    EXPECT_EQ(main->State.Graph.CursorBIndex, c.value2);
    if (c.sliderMax > 0) {
        // The cursors followed the thumbs onto this set.
        EXPECT_EQ(window.txtCursorA->text(),
                  graph::oneDecimalText(set.levels[std::size_t(c.value1)], locale));
        EXPECT_EQ(window.txtCursorB->text(),
                  graph::oneDecimalText(set.levels[std::size_t(c.value2)], locale));
        EXPECT_NEAR(chart.VertLineAnnotation(1), start + c.value2 * set.interval * Second, 1e-9);
    }
}

// Set 0: the maximum 70 first appears at index 2, 4 s in at 2 s intervals, and the minimum 40 at
// index 5, 10 s in. The repeats at indexes 4 and 7 are not the times shown. The sum 540 over 10
// samples gives 54.0. Set 2: 68 at index 3 is 15 s in at 5 s intervals, and (65 + 66 + 67 + 68) /
// 4 = 66.5. The slider's maximum is points - 1.
INSTANTIATE_TEST_SUITE_P(, ShowDataSet,
                         ::testing::Values(Display{0, 10, "2", 9, 3, 6, "70.0", "40.0", "54.0", 4, 10},
                                           Display{1, 2, "1", 1, 0, 1, "61.0", "60.0", "60.5", 1, 0},
                                           Display{2, 4, "5", 3, 1, 2, "68.0", "65.0", "66.5", 15, 0},
                                           Display{3, 1, "1", 0, 0, 0, "80.0", "80.0", "80.0", 0, 0},
                                           Display{4, 0, "3", 0, 0, 0, "", "", "", 0, 0}));

// A set of one sample, whichever set was shown before: both cursors, their lines and the fields
// between them show that sample, and none tells of the set before. A set without samples empties them.
TEST_F(DataLogger, AOneSampleSetShowsItsSampleAndNoSampleEmptiesTheCursors) {
    auto main = connectedMain();
    main->LoadData1Click();
    TfrmGraph& window = *main->State.DataLoggerGraph;
    // Selecting alone is not enough here; Grid2Click is called as a click would call it.
    const auto clickRow = [&](int row) {
        window.Grid2->selectRow(row);
        window.Grid2Click();
    };
    const LoggedSet one = displaySets()[3];
    ASSERT_EQ(one.levels, std::vector<double>{80.0});
    const double at = dayCount(one.start.date(), one.start.time());
    const QString time = graph::dateTimeText(at, QLocale());
    // Set 3 is reached from each other set, from the empty set 4, and from itself, so no field can
    // keep what the set before showed.
    for (const int before : {0, 1, 2, 4, 3}) {
        SCOPED_TRACE(before);
        clickRow(before);
        clickRow(3);
        ASSERT_EQ(window.PESGraph1->Points(), 1);
        const std::pair<QLineEdit*, QString> fields[] = {
            {window.txtCursorA, "80.0"},   {window.txtCursorATime, time}, {window.txtCursorB, "80.0"},
            {window.txtCursorBTime, time}, {window.txtMaxAB, "80.0"},     {window.txtMaxABTime, time},
            {window.txtMinAB, "80.0"},     {window.txtMinABTime, time},   {window.txtAvgAB, "80.0"}};
        for (const auto& [field, text] : fields)
            EXPECT_EQ(field->text(), text) << field->objectName().toStdString();
        for (int line = 0; line < 2; ++line) {
            EXPECT_NEAR(window.PESGraph1->VertLineAnnotation(line), at, 1e-9);
            EXPECT_EQ(window.PESGraph1->VertLineAnnotationText(line),
                      graph::cursorLineText(at, 80.0f, QLocale()));
        }
    }

    // The empty set: cursor fields and line texts are emptied, and the chart still draws an image.
    main->ShowDataSet(4);
    for (QLineEdit* f : {window.txtCursorA, window.txtCursorATime, window.txtCursorB, window.txtAvgAB,
                         window.txtMaxAB, window.txtMinAB})
        EXPECT_TRUE(f->text().isEmpty()) << f->objectName().toStdString();
    EXPECT_TRUE(window.PESGraph1->VertLineAnnotationText(0).isEmpty());
    EXPECT_FALSE(window.PESGraph1->currentImage().isNull());
    // A thumb dragged on an empty set names no point.
    window.Slider1->SetValue2(5);
    EXPECT_EQ(window.Slider1->Value2(), 0);
}

TEST_F(DataLogger, ClickingARowShowsItsSet) {
    auto main = connectedMain();
    main->LoadData1Click();
    TfrmGraph& window = *main->State.DataLoggerGraph;
    window.Grid2->selectRow(2);
    window.Grid2Click();
    EXPECT_EQ(window.txtDataNo->text(), "4");
    EXPECT_EQ(window.PESGraph1->Points(), 4);
}

// However the selection moves, the chart shows the set of its top row, and the single set saved is
// that one.
TEST_F(DataLogger, EveryChangeOfTheSelectionShowsItsSet) {
    auto main = connectedMain();
    main->LoadData1Click();
    TfrmGraph& window = *main->State.DataLoggerGraph;
    QTableWidget& grid = *window.Grid2;
    // Each helper returns a deferred action, so the cases table holds moves made only once the
    // starting row is set.
    auto key = [&grid](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        return [&grid, k, m] { QTest::keyClick(&grid, k, m); };
    };
    auto click = [&grid](Qt::MouseButton button, int row) {
        return [&grid, button, row] {
            // Clicks the centre of column 1 of the given row.
            QTest::mouseClick(grid.viewport(), button, {},
                              grid.visualRect(grid.model()->index(row, 1)).center());
        };
    };
    const struct {
        const char* way;
        int from;
        std::function<void()> move;
        int set;
    } cases[] = {
        {"down arrow", 0, key(Qt::Key_Down), 1},
        {"up arrow", 2, key(Qt::Key_Up), 1},
        {"ctrl+end", 0, key(Qt::Key_End, Qt::ControlModifier), 4},
        {"ctrl+home", 3, key(Qt::Key_Home, Qt::ControlModifier), 0},
        {"page down", 0, key(Qt::Key_PageDown), 4},
        {"page up", 4, key(Qt::Key_PageUp), 0},
        {"right-click", 0, click(Qt::RightButton, 3), 3},
        {"left click", 0, click(Qt::LeftButton, 2), 2},
        {"screen reader", 0,
         [&grid] { QAccessible::queryAccessibleInterface(&grid)->tableInterface()->selectRow(2); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // Both current cell and selection are set, so a key press starts from the case's row and
        // not from where the last case left it.
        grid.setCurrentCell(c.from, 1);
        grid.selectRow(c.from);
        c.move();
        const LoggedSet set = displaySets()[std::size_t(c.set)];
        EXPECT_EQ(grid.selectedRanges().value(0).topRow(), c.set);
        EXPECT_EQ(window.txtDataNo->text(), QString::number(set.levels.size()));
        EXPECT_EQ(window.txtStartTime->text(),
                  graph::dateTimeText(dayCount(set.start.date(), set.start.time()), QLocale()));
    }

    // File > Save, "Save single selected data set": the set highlighted and shown.
    grid.selectRow(0);
    // Down from row 0 shows set 1, so the single set saved must be set 1.
    QTest::keyClick(&grid, Qt::Key_Down);
    // The save dialog is answered with the single-set choice, and the queued file name answers the
    // save prompt that follows.
    answerNextModal<TfrmOpenSave>([](TfrmOpenSave& choice) { choice.btnOpenSingleSet->click(); });
    const QString file = dir.filePath("single.ghf");
    saveAnswers << file;
    main->Save1Click();
    PESGraph saved;
    ASSERT_TRUE(app::LoadChartFile(saved, file));
    const LoggedSet set1 = displaySets()[1];
    ASSERT_EQ(saved.Points(), int(set1.levels.size()));
    EXPECT_NEAR(saved.XDataII(0, 0), dayCount(set1.start.date(), set1.start.time()), 1e-9);
}

class ChangeSetStart : public DataLogger {
protected:
    const QDate march1{2024, 3, 1};
    const QTime ten{10, 0, 0};

    // Sets the pickers to 1 March 2024 at 10:00:00, then clicks BitBtn1 to accept or BitBtn2 to
    // cancel.
    void answer(bool ok) {
        answerNextModal<TfrmDateTime>([this, ok](TfrmDateTime& dialog) {
            dialog.DatePicker->setDate(march1);
            dialog.TimePicker->setTime(ten);
            (ok ? dialog.BitBtn1 : dialog.BitBtn2)->click();
        });
    }
};

TEST_F(ChangeSetStart, OkRedatesTheSetItsRowAndItsSamples) {
    auto main = connectedMain();
    main->LoadData1Click();
    TfrmGraph& window = *main->State.DataLoggerGraph;
    const meter::DataSetStore before = main->State.DataSetStore;
    std::vector<std::array<QString, 8>> rows;
    for (int r = 0; r < 5; ++r) rows.push_back(row(*window.Grid2, r));

    window.Grid2->selectRow(2);
    window.Grid2Click();
    answer(true);
    window.ChangeDateTime1Click();

    const meter::DataSetStore& store = main->State.DataSetStore;
    const double start = dayCount(march1, ten);
    EXPECT_DOUBLE_EQ(store.DataSetStarts[2], start);
    // The samples of set 2 follow the 10 of set 0 and the 2 of set 1 in SampleTimes.
    const std::size_t first = 10 + 2;
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(store.SampleTimes[first + k], start + 5.0 * k * Second, 1e-9);
    // Nothing else of the store moved.
    meter::DataSetStore rest = store;
    rest.DataSetStarts[2] = before.DataSetStarts[2];
    std::copy_n(before.SampleTimes.begin() + first, 4, rest.SampleTimes.begin() + first);
    EXPECT_EQ(rest, before);

    auto redated = rows[2];
    redated[1] = "01/03/2024";
    redated[2] = "10:00:00";
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(row(*window.Grid2, r), r == 2 ? redated : rows[std::size_t(r)]) << r;
    // And the set is shown again, at its new times.
    EXPECT_EQ(window.PESGraph1->Points(), 4);
    // The last of the four samples is 3 × 5 = 15 s after the new start.
    EXPECT_NEAR(window.PESGraph1->XDataII(0, 3), start + 15 * Second, 1e-9);
    EXPECT_EQ(window.txtStartTime->text(), graph::dateTimeText(start, QLocale()));
    // The thumbs stand where they stood, and the cursors still moved to the new times.
    EXPECT_EQ(window.Slider1->Value1(), 1);
    // Thumb 1 at index 1, at 5 s intervals, is 5 s after the new start.
    EXPECT_EQ(window.txtCursorATime->text(), graph::dateTimeText(start + 5 * Second, QLocale()));
    EXPECT_NEAR(window.PESGraph1->VertLineAnnotation(0), start + 5 * Second, 1e-9);
}

TEST_F(ChangeSetStart, CancelChangesNothing) {
    auto main = connectedMain();
    main->LoadData1Click();
    TfrmGraph& window = *main->State.DataLoggerGraph;
    const meter::DataSetStore before = main->State.DataSetStore;
    const auto row2 = row(*window.Grid2, 2);

    window.Grid2->selectRow(2);  // shows set 2
    window.Slider1->SetValue1(0);
    answer(false);
    window.ChangeDateTime1Click();

    EXPECT_EQ(main->State.DataSetStore, before);
    EXPECT_EQ(row(*window.Grid2, 2), row2);
    EXPECT_EQ(window.PESGraph1->Points(), 4);
    EXPECT_EQ(window.Slider1->Value1(), 0) << "the set is not shown again";
}

// What the user can reach while the blocks come in and messages are let through.
TEST_F(DataLogger, WhileTheBlocksComeInNothingStartsAnotherTransferNorClosesTheWindow) {
    // 600 samples make the dump long enough to reach the tenth read while blocks are still coming
    // in.
    std::vector<double> levels(600, 55.5);
    memory = loggerMemory({{SetsStart, 1, levels}});
    auto main = connectedMain();
    link.calls.reserve(10000);  // calls made from inside a call must not move the one being made
    bool seen = false;
    int reads = 0;
    // The hook runs inside a link call of the download, so everything it tries happens while the
    // download is still in progress.
    link.onCall = [&](const meter::testing::Call& call) {
        // The tenth block of the dump.
        if (call.op != Op::Read || seen || ++reads < 10) return;
        seen = true;
        const std::size_t callsBefore = link.calls.size();
        EXPECT_TRUE(main->frmScope->isVisible());
        EXPECT_EQ(main->frmScope->windowTitle(), "Data Retriving Progress");
        for (QAction* a : {main->LoadData1, main->EraseMemory1, main->Open1, main->Save1})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        for (QWidget* w :
             std::initializer_list<QWidget*>{main->btnDataLogger, main->SpeedButton1, main->SpeedButton2})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

        // The data logger window and the main window both refuse to close.
        EXPECT_FALSE(main->frameOf(main->State.DataLoggerGraph)->close());
        EXPECT_FALSE(main->close());
        main->LoadData1Click();
        // A Yes is ready in case the erase asks; the empty questions list below shows it was never
        // asked.
        answers = {TAnswer::Yes};
        main->EraseMemory1Click();
        main->State.PanelWindow->btnACClick();
        EXPECT_EQ(link.calls.size(), callsBefore) << "nothing reached the meter";
        EXPECT_TRUE(questions.empty());
        EXPECT_TRUE(messages.empty());
    };
    main->LoadData1Click();
    // Cleared so later calls go unwatched.
    link.onCall = nullptr;
    ASSERT_TRUE(seen);
    ASSERT_TRUE(main->State.DataLoggerGraph);
    EXPECT_EQ(main->State.DataLoggerGraph->txtDataNo->text(), "600");
    const auto codes = codesWritten();
    // The Load Data tried during the dump started no second dump.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), protocol::cmdDumpStart), 1);

    // All back as it was.
    EXPECT_FALSE(main->State.DataLoggerBusy);
    for (QAction* a : {main->LoadData1, main->EraseMemory1, main->Open1, main->Save1})
        EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(main->btnDataLogger->isEnabled());
    // Once the download is over the window closes, after asking about its unsaved data.
    answers = {TAnswer::No};
    EXPECT_TRUE(main->frameOf(main->State.DataLoggerGraph)->close());
    EXPECT_EQ(questions, std::vector<QString>{"Save DataLogger Data ?"});
}

// The commands that would open the meter anew and are not kept off by the download's guard refuse in
// words: each would cut the dump off and start the main timer in the middle of it.
TEST_F(DataLogger, WhileTheBlocksComeInTheServiceCommandsAndLeqStartRefuse) {
    memory = loggerMemory({{SetsStart, 1, std::vector<double>(600, 55.5)}});
    auto main = connectedMain();
    // The setup and LEQ windows are opened before the download, so their commands can be tried in
    // the middle of it.
    main->Setup1Click();
    TfrmSetup& setup = *main->State.frmSetup;
    main->LEQ1Click();
    ASSERT_TRUE(main->LEQWindow);
    link.calls.reserve(10000);  // calls made from inside a call must not move the one being made
    std::vector<NamedCommand> commands = serviceCommands(setup);
    commands.push_back({"LEQ Start", [&] { main->LEQWindow->btnLEQClick(); }});
    int reads = 0;
    bool seen = false;
    link.onCall = [&](const meter::testing::Call& call) {
        if (call.op != Op::Read || seen || ++reads < 10) return;
        seen = true;
        for (const auto& c : commands) {
            SCOPED_TRACE(c.name);
            messages.clear();
            const std::size_t calls = link.calls.size();
            c.command();
            // Each command refuses with the busy message, sends nothing, and starts neither timer.
            EXPECT_EQ(messages, std::vector<QString>{TProgramState::kMeterBusyWithDownload});
            EXPECT_EQ(link.calls.size(), calls) << "nothing reached the meter";
            EXPECT_FALSE(main->MainTimer->isActive());
            EXPECT_FALSE(main->LEQTimer->isActive());
        }
        // Cleared so the check after the download sees only what came after the hook.
        messages.clear();
    };
    main->LoadData1Click();
    link.onCall = nullptr;
    ASSERT_TRUE(seen);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(main->State.DataLoggerGraph->txtDataNo->text(), "600");
    EXPECT_TRUE(main->MainTimer->isActive());
}

struct Erase {
    const char* name;
    std::function<void(DataLogger&)> arrange;
    TAnswer answer;
    bool sent;
    QString message;  // empty: none
    friend void PrintTo(const Erase& c, std::ostream* os) { *os << c.name; }
};

class EraseMemory : public DataLogger, public ::testing::WithParamInterface<Erase> {};

// Unlike Load Data, the arrangement runs after connecting, so failures hit the erase and not the
// identify.
TEST_P(EraseMemory, AskedThenSentAndReported) {
    const Erase& c = GetParam();
    auto main = connectedMain();
    c.arrange(*this);
    answers = {c.answer};
    main->EraseMemory1->trigger();

    EXPECT_EQ(questions, std::vector<QString>{"Are you sure to erase memory ?"});
    const auto codes = codesWritten();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), std::uint8_t('e')), c.sent ? 1 : 0) << link.trace();
    // Any answer but Yes leaves the link untouched.
    EXPECT_EQ(link.calls.empty(), c.answer != TAnswer::Yes) << link.trace();
    EXPECT_EQ(messages, c.message.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.message});
    EXPECT_TRUE(main->MainTimer->isActive());
}

INSTANTIATE_TEST_SUITE_P(
    , EraseMemory,
    ::testing::Values(Erase{"AnsweredNo", [](DataLogger&) {}, TAnswer::No, false, {}},
                      Erase{"Erased", [](DataLogger&) {}, TAnswer::Yes, true,
                            "Please power off and power on meter before recording data or loading again."},
                      Erase{"NoMeter", [](DataLogger& t) { t.link.fail(Op::Open); }, TAnswer::Yes, false,
                            "fail to open device"},
                      Erase{"TimeoutsRefused", [](DataLogger& t) { t.link.fail(Op::SetTimeouts); },
                            TAnswer::Yes, false, "fail to set timeout"},
                      Erase{"NoEcho",
                            [](DataLogger& t) {
                                // The erase command with byte 6 cleared, so the reply no longer
                                // matches what was sent; this case expects code 807.
                                protocol::TMeterReply r{};
                                std::copy(protocol::EraseCommand.begin(), protocol::EraseCommand.end(),
                                          r.begin());
                                r[6] = 0x00;
                                t.eraseReply = r;
                            },
                            TAnswer::Yes, true, "no response from device, error code=807"},
                      Erase{
                          "ReplyLost", [](DataLogger& t) { t.link.fail(Op::Read); }, TAnswer::Yes, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Ten failing opens keep the first poll from connecting; the erase still tries to open and reports
// the failure.
TEST_F(DataLogger, EraseWhileNotConnectedFailsAtTheOpen) {
    link.fail(Op::Open, 10);
    auto main = shownMain();
    main->MainTimerTimer();
    ASSERT_FALSE(main->Meter.Connected);
    answers = {TAnswer::Yes};
    main->EraseMemory1Click();
    EXPECT_EQ(messages, std::vector<QString>{"fail to open device"});
}

TEST_F(DataLogger, EraseWhileRecordingOnlySaysSo) {
    auto main = connectedMain();
    main->Meter.MeterRecording = true;
    main->EraseMemory1Click();
    EXPECT_EQ(messages, std::vector<QString>{
                            "The meter is recording data, please stop recording before erasing data."});
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(link.calls.empty());
}

TEST_F(DataLogger, ClosingTheEraseQuestionErasesNothing) {
    // An empty sink brings back the real message box.
    app::setConfirmSink({});  // the real box
    auto main = connectedMain();
    main->MainTimer->stop();  // a poll while the box is open (a slow machine) is not an erase
    answerNextModal<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.text(), "Are you sure to erase memory ?");
        // Closed without a button: no erase, no message.
        box.close();
    });
    main->EraseMemory1Click();
    EXPECT_TRUE(link.calls.empty()) << link.trace();
    EXPECT_TRUE(messages.empty());
}

// The download from the simulated meter in the program, through the recording link.
class DataLoggerOnSim : public DataLogger {
protected:
    std::shared_ptr<simmeter::SimulatedMeter> meter = std::make_shared<simmeter::SimulatedMeter>(
        [] { return QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30)); });
    // A SimLink over that meter; the recording link forwards to it, so the calls are still
    // recorded.
    vdlnk::SimLink sim{meter};

    void SetUp() override {
        DataLogger::SetUp();
        link.through = &sim;
    }
};

// The simulated meter holds three recordings; the first, 120 samples, is drawn, giving a slider
// maximum of 119.
TEST_F(DataLoggerOnSim, TheMetersRecordingsAreListedAndTheFirstDrawn) {
    auto main = connectedMain();
    main->LoadData1Click();
    EXPECT_TRUE(messages.empty());
    TfrmGraph& window = *main->State.DataLoggerGraph;
    ASSERT_EQ(window.Grid2->rowCount(), 3);
    const QString times[] = {"09:30:00", "13:05:00", "17:45:00"};
    const QString rates[] = {"00:01", "00:02", "00:05"};
    const QString counts[] = {"120", "90", "60"};
    for (int r = 0; r < 3; ++r) {
        const auto texts = row(*window.Grid2, r);
        EXPECT_EQ(texts[1], "13/03/2026") << r;
        EXPECT_EQ(texts[2], times[r]);
        EXPECT_EQ(texts[3], rates[r]);
        EXPECT_EQ(texts[4], counts[r]);
    }
    EXPECT_EQ(window.PESGraph1->Points(), 120);
    EXPECT_EQ(window.Slider1->Maximum(), 119);
    EXPECT_TRUE(main->State.DataLoggerUnsaved);
    EXPECT_TRUE(main->MainTimer->isActive());
    QFile file(tempFile(*main));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The kept file is the used image rounded up to whole 32-byte replies.
    EXPECT_EQ(file.size(), (main->State.ImageEndAddress + 1 + 31) / 32 * 32);
    // The first byte matches the 0x04 that loggerMemory also writes first.
    EXPECT_EQ(std::uint8_t(file.read(1).at(0)), 0x04);
    EXPECT_FALSE(aborted());
    // The meter left its dump and answers the poll.
    main->MainTimerTimer();
    EXPECT_EQ(main->Meter.PollFailures, 0);
}

// After an erase the simulated meter's memory holds no sets, so Load Data ends in the no-data
// message and leaves nothing unsaved.
TEST_F(DataLoggerOnSim, AnErasedMeterHasNothingToList) {
    answers = {TAnswer::Yes};
    auto main = connectedMain();
    main->EraseMemory1Click();
    ASSERT_EQ(messages, std::vector<QString>{
                            "Please power off and power on meter before recording data or loading again."});
    messages.clear();
    main->LoadData1Click();
    EXPECT_EQ(messages, std::vector<QString>{"There was not any data recorded in momery of meter !"});
    EXPECT_FALSE(main->State.DataLoggerUnsaved);
}

// Over tcp to qm764-meter-sim in a process of its own.
class DataLoggerOverTcp : public DataLogger {
protected:
    // Port 0 means the simulator process did not start. One poll must then connect over tcp.
    std::unique_ptr<TfrmMain> connectedOver(vdlnk::test::MeterProcess& process, vdlnk::TcpLink& tcp) {
        auto env = environment();
        env.link = &tcp;
        auto main = std::make_unique<TfrmMain>(env);
        main->resize(900, 600);
        main->show();
        EXPECT_NE(process.port(), 0) << "qm764-meter-sim did not start";
        main->MainTimerTimer();
        EXPECT_TRUE(main->Meter.Connected);
        return main;
    }
};

TEST_F(DataLoggerOverTcp, ADownloadListsTheSimulatorsSets) {
    vdlnk::test::MeterProcess process;
    vdlnk::TcpLink tcp("127.0.0.1", process.port());
    auto main = connectedOver(process, tcp);
    main->LoadData1Click();
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(main->State.DataLoggerGraph);
    const QTableWidget& grid = *main->State.DataLoggerGraph->Grid2;
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(row(grid, 0)[2], "09:30:00");
    EXPECT_EQ(row(grid, 2)[4], "60");
    EXPECT_EQ(main->State.DataLoggerGraph->PESGraph1->Points(), 120);
}

TEST_F(DataLoggerOverTcp, ALineDroppedInTheMiddleEndsInTheErrorAndPollingGoesOn) {
    // The simulator's memory is full and it drops the line partway through the dump. The download
    // ends with the same code as a block lost early, and the window lists nothing.
    vdlnk::test::MeterProcess process({"--memory", "full", "--disconnect-after", "100"});
    vdlnk::TcpLink tcp("127.0.0.1", process.port());
    auto main = connectedOver(process, tcp);
    main->LoadData1Click();
    EXPECT_EQ(messages, std::vector<QString>{ErrorCode + "126"});
    EXPECT_TRUE(main->MainTimer->isActive());
    EXPECT_FALSE(main->State.DataLoggerUnsaved);
    ASSERT_TRUE(main->State.DataLoggerGraph);
    EXPECT_EQ(main->State.DataLoggerGraph->Grid2->rowCount(), 1);
    // A new connection answers the poll again.
    main->MainTimerTimer();
    EXPECT_TRUE(main->Meter.Connected);
    EXPECT_EQ(main->Meter.PollFailures, 0);
}

}  // namespace
