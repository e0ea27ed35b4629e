// The service window on the offscreen platform over a recording link: what its buttons send from
// their boxes, what they show, where the main timer stops and starts, and that every control can be
// reached by name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <ostream>
#include <string>
#include <vector>

#include "FakeLink.h"
#include "meter/ui/USetup.h"

namespace {

using namespace qm764;
using meter::testing::FakeLink;
using meter::testing::Op;
using protocol::TMeterCommand;
using protocol::TMeterReply;

// Builds a TfrmSetup over a FakeLink. The host callbacks log timer stops, starts and messages into
// one vector, so a test can check their order, for example that a message is shown while the timer
// is stopped.
class SetupWindow : public ::testing::Test {
protected:
    SetupWindow() {
        // An info read gets infoReply. Any other command is echoed back with byte 6 set to 0xFF,
        // which the configuration read shows as 255.
        link.responder = [this](const TMeterCommand& f) {
            if (f[1] == protocol::cmdReadInfo) return infoReply;
            TMeterReply r{};
            std::copy(f.begin(), f.end(), r.begin());
            r[6] = 0xFF;  // a configuration read finds 255
            return r;
        };
        TSetupHost host;
        host.transactions = &tx;
        host.state = &state;
        host.mainTimer = {[this] { timer.push_back("stop"); }, [this] { timer.push_back("start"); }};
        // The clock is pinned so the frame written by Button1Click is the same on every run.
        host.now = [] { return QDateTime(QDate(2009, 12, 31), QTime(23, 59, 58)); };
        host.showMessage = [this](const QString& text) {
            messages.push_back(text);
            timer.push_back("message");
        };
        // Counts calls so a test can check that closing reports exactly once.
        host.closed = [this] { ++closed; };
        window = std::make_unique<TfrmSetup>(std::move(host));
    }

    FakeLink link;
    meter::MeterState meterState;
    meter::MeterTransactions tx{meterState, link};
    meter::SetupState state;
    TMeterReply infoReply{};
    std::vector<std::string> timer;  // the main timer's switches and the messages, in order
    std::vector<QString> messages;
    int closed = 0;
    std::unique_ptr<TfrmSetup> window;
};

// Minutes and seconds go in as box text, and sent is the byte expected in the frame. For example,
// "01" and "00" send 60, "00" and "02" send 2, and an empty minutes box is refused.
struct IntervalCase {
    const char* minutes;
    const char* seconds;
    int sent;  // -1: refused
    friend void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.minutes << ":" << c.seconds; }
};

class SetupInterval : public SetupWindow, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(SetupInterval, SendsTheSecondsOrRefusesWithoutAddressingTheMeter) {
    const IntervalCase& c = GetParam();
    window->edtInt1->setText(c.minutes);
    window->edtInt2->setText(c.seconds);
    window->Button2Click();
    if (c.sent < 0) {
        // Nothing reaches the meter, yet the link is closed and the timer started as on every path.
        EXPECT_EQ(link.trace(), "Close");
        EXPECT_EQ(messages, std::vector<QString>{"Invalid Input"});
        EXPECT_EQ(timer, (std::vector<std::string>{"message", "start"}));
        EXPECT_EQ(state.SetupStatus, 701);
    } else {
        // The interval frame is the second one written; its byte 5 carries the total seconds.
        const auto frames = link.framesWritten();
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[1], (TMeterCommand{0x02, 'W', 0, 0, 0x0F, std::uint8_t(c.sent), 0x03}));
        EXPECT_EQ(link.calls.back().op, Op::Close);
        // The message sits between stop and start, so it appears while the main timer is stopped.
        EXPECT_EQ(timer, (std::vector<std::string>{"stop", "message", "start"}));
        EXPECT_EQ(messages.front().left(38), "Recording Interval Setup Successfully,");
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, SetupInterval,
                         ::testing::Values(IntervalCase{"00", "00", 0}, IntervalCase{"01", "00", 60},
                                           IntervalCase{"00", "02", 2}, IntervalCase{"01", "01", -1},
                                           IntervalCase{"04", "20", -1}, IntervalCase{"", "30", -1}));

TEST_F(SetupWindow, SetClockSendsTheComputersTimeAndReports) {
    // Only the last call, a block write, is checked. Its first eight bytes must match the pinned
    // clock from host.now.
    window->Button1Click();
    EXPECT_EQ(link.calls.back().op, Op::WriteBlock);
    EXPECT_EQ(std::vector<std::uint8_t>(link.calls.back().data.begin(), link.calls.back().data.begin() + 8),
              (std::vector<std::uint8_t>{0x58, 0x59, 0x23, 0x31, 0x12, 0x00, 0x09, 0x00}));
    EXPECT_EQ(messages, std::vector<QString>{"Meter time updated successfully \n"});
    EXPECT_EQ(timer, (std::vector<std::string>{"stop", "message", "start"}));
}

// Sets just the reply bytes that the boxes display. The two calibration boxes are compared through
// QLocale, so the test machine's decimal separator does not matter.
TEST_F(SetupWindow, ReadFillsTheBoxesAndAFailedReadLeavesThemEmpty) {
    infoReply[9] = 0x01;
    infoReply[10] = 0x02;
    infoReply[12] = 0x01;
    infoReply[15] = 2;
    infoReply[18] = 0xFB;
    infoReply[19] = 0x46;
    // Fills bytes 25 to 31 in one pass.
    for (auto [at, b] :
         {std::pair{25, 0x09}, {26, 0x12}, {27, 0x31}, {28, 0x23}, {29, 0x59}, {30, 0x58}, {31, 0x64}})
        infoReply[std::size_t(at)] = std::uint8_t(b);
    window->Button4Click();
    EXPECT_EQ(window->txtVer->text(), "1.00");
    EXPECT_EQ(window->txtMeterTime->text(), "12/31/2009   23:59:58");
    EXPECT_EQ(window->txtInt->text(), "2");
    EXPECT_EQ(window->txtDataSets->text(), "258");
    EXPECT_EQ(window->txtMemoryAvailable->text(), "64000");
    EXPECT_EQ(window->txt94dB->text(), QLocale().toString(-0.5, 'f', 1));
    EXPECT_EQ(window->txt70dB->text(), QLocale().toString(70.0, 'f', 2) + "  (17920)");
    // After the info read, the serial number is the last thing fetched.
    EXPECT_EQ(link.calls.back().op, Op::GetSerial);
    EXPECT_EQ(messages, std::vector<QString>{"read data successfully"});

    messages.clear();
    // A second click with a failed read must clear every box, including the serial box, show no
    // message and still restart the timer.
    link.fail(Op::Read);
    window->Button4Click();
    for (QLineEdit* box : {window->txtVer, window->txtMeterTime, window->txtInt, window->txtDataSets,
                           window->txtMemoryAvailable, window->txtSN, window->txt94dB, window->txt70dB})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(timer.back(), "start");
}

TEST_F(SetupWindow, ConfigurationBytesRunWithTheTimerLeftAlone) {
    window->txtRAddress->setText("1000");
    window->Button7Click();
    EXPECT_EQ(window->txtRData->text(), "255");
    // 1000 is 0x0003E8, sent big-endian in the three address bytes.
    EXPECT_EQ(link.framesWritten().back(), (TMeterCommand{0x02, 'r', 0x00, 0x03, 0xE8, 0x00, 0x03}));
    EXPECT_TRUE(messages.empty());

    link.fail(Op::Read);
    window->Button7Click();
    EXPECT_TRUE(window->txtRData->text().isEmpty());
    EXPECT_EQ(messages, std::vector<QString>{"Error Code=709"});

    messages.clear();
    // 16777217 is 2^24 + 1, and the frame below expects only its low 24 bits, 0x000001.
    window->txtWAddress->setText("16777217");
    window->txtWData->setText("7");
    link.fail(Op::Read);
    window->Button6Click();
    EXPECT_EQ(link.framesWritten().back(), (TMeterCommand{0x02, 'W', 0x00, 0x00, 0x01, 0x07, 0x03}));
    EXPECT_TRUE(messages.empty());  // a failed write is not reported
    // None of the three configuration clicks stops or starts the main timer.
    EXPECT_EQ(std::count(timer.begin(), timer.end(), "stop"), 0);
    EXPECT_EQ(std::count(timer.begin(), timer.end(), "start"), 0);
}

TEST_F(SetupWindow, AddressThatIsNoIntegerEndsTheClickAfterTheOpen) {
    window->txtWAddress->setText("abc");
    window->Button6Click();
    // The parse failure ends the click after the open and timeout setup, before any write.
    EXPECT_EQ(link.trace(), "Close Open Timeouts(1000)");
    EXPECT_EQ(messages, std::vector<QString>{"'abc' is not a valid integer value"});
}

// Without a host to tell it, the window shows its own box; what the user typed is shown as typed,
// never as markup.
TEST_F(SetupWindow, ItsOwnBoxShowsTypedMarkupLiterally) {
    // This host has no showMessage, so the window falls back to a QMessageBox of its own.
    TSetupHost host;
    host.transactions = &tx;
    host.state = &state;
    host.mainTimer = {[] {}, [] {}};
    TfrmSetup alone(std::move(host));
    alone.txtRAddress->setText("<b>abc</b>");
    bool answered = false;
    // The box is modal, and Button7Click blocks inside its event loop. The zero timer fires in
    // that loop, checks the box and closes it so the click can return; answered proves the box
    // appeared.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        answered = true;
        EXPECT_EQ(box->text(), "'<b>abc</b>' is not a valid integer value");
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        box->done(QMessageBox::Ok);
    });
    alone.Button7Click();
    EXPECT_TRUE(answered);
}

TEST_F(SetupWindow, LayoutTextsAndAccessibleNames) {
    EXPECT_EQ(window->windowTitle(), "Data Logger Setup");
    // The window size and default box texts are fixed, and every caption is compared exactly,
    // including trailing spaces.
    EXPECT_EQ(window->size(), QSize(770, 575));
    EXPECT_EQ(window->GroupBox1->title(), "Meter Recording Interval ");
    EXPECT_EQ(window->GroupBox2->title(), "Meter DataLogger Information");
    EXPECT_EQ(window->edtInt1->text(), "00");
    EXPECT_EQ(window->edtInt2->text(), "02");
    for (QLineEdit* e : {window->txtWAddress, window->txtWData, window->txtRAddress, window->txtRData})
        EXPECT_EQ(e->text(), "0");
    const std::pair<QPushButton*, const char*> captions[] = {
        {window->Button1, "Adjust Meter Time To Computer Time"},
        {window->Button2, "Adjust Meter Recording Interval "},
        {window->Button3, "Erase Meter Memory"},
        {window->Button4, "Read  "},
        {window->Button6, "Write EEProm"},
        {window->Button7, "Read EEProm"}};
    for (auto [b, caption] : captions) EXPECT_EQ(b->text(), caption);
    // Every push button and line edit must carry a non-empty accessible name, reported by object
    // name on failure.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w)) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }
}

// Closing only calls host.closed once; the link and the main timer are never touched.
TEST_F(SetupWindow, ClosingTellsTheHostAndTouchesNothingElse) {
    window->close();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(link.calls.empty());
    EXPECT_TRUE(timer.empty());
}

}  // namespace
