// The service commands against qm764-meter-sim in a second process over the tcp link: what they set
// in the meter, its clock and its recording interval, reads back through the information command.
#include <gtest/gtest.h>

#include <memory>

#include "MeterProcess.h"
#include "meter/ServiceCommands.h"
#include "platform/vdlnk/TcpLink.h"

namespace qm764::meter {
namespace {

using vdlnk::test::MeterProcess;

TEST(ServiceCommandsOverTcp, ClockAndIntervalSetAreReadBack) {
    MeterProcess meter;
    ASSERT_NE(meter.port(), 0) << "qm764-meter-sim did not come up";
    vdlnk::TcpLink link{"127.0.0.1", meter.port()};
    MeterState meterState;
    MeterTransactions tx{meterState, link};
    SetupState state;
    int stops = 0, starts = 0;
    ServiceCommands commands{tx, state, MainTimerSwitch{[&] { ++stops; }, [&] { ++starts; }}};

    // Noon, so the meter's running clock cannot roll the date while the test reads it back.
    ASSERT_EQ(commands.SetMeterTime(QDateTime(QDate(2009, 12, 31), QTime(12, 34, 0))), 0);
    ASSERT_EQ(commands.SetRecordingInterval(5), 0);
    ASSERT_EQ(commands.ReadInformation(), 0);
    EXPECT_EQ(stops, 3);
    EXPECT_EQ(starts, 3);

    const TInfoTexts t = decodeInfo(state.SetupReply, QLocale::c());
    EXPECT_TRUE(t.txtMeterTime.startsWith("12/31/2009   12:34:0")) << t.txtMeterTime.toStdString();
    EXPECT_EQ(t.txtInt, "5");
    EXPECT_EQ(t.txtVer, "1.10");
    EXPECT_TRUE(state.SerialNumber.startsWith("SIM764-")) << state.SerialNumber.toStdString();

    // The configuration memory keeps what was written, read one byte at a time.
    std::uint8_t data = 0;
    ASSERT_EQ(commands.ReadConfigByte(protocol::address::kInterval, data), 0);
    EXPECT_EQ(data, 5);
    ASSERT_EQ(commands.WriteConfigByte(0x20, 0x1AB), 0);
    ASSERT_EQ(commands.ReadConfigByte(0x20, data), 0);
    EXPECT_EQ(data, 0xAB);

    // The erase empties the logger: the information then counts no data sets.
    ASSERT_EQ(commands.EraseMeterMemory(), 0);
    ASSERT_EQ(commands.ReadInformation(), 0);
    EXPECT_EQ(decodeInfo(state.SetupReply).txtDataSets, "0");
}

}  // namespace
}  // namespace qm764::meter
