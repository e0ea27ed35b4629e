/*
 * Checks how connection strings become link backends. createLink and checkConnection must accept
 * the same strings and give the same error text, and chooseConnection picks a string from the
 * command line, then the QM764_LINK variable, then "hid". The free Vdlnk functions must reach
 * whatever link installLink put in place. HidLink is also driven directly with identifiers no
 * device carries, so every call after the failed open fails and the serial buffer comes back
 * empty. The environment cases save and restore QM764_LINK around each test, so one case's setting
 * does not reach the next.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/vdlnk/HidLink.h"
#include "platform/vdlnk/SimLink.h"
#include "platform/vdlnk/TcpLink.h"
#include "platform/vdlnk/Vdlnk.h"

namespace qm764::vdlnk {
namespace {

// Which backend a string should yield; None means createLink refuses it and returns null.
enum class Kind { None, Hid, Sim, Tcp };

struct LinkCase {
    const char* connection;
    Kind kind;
    std::uint16_t vid = 0, pid = 0;  // hid: what VdlnkOpen opens when given the program's constants
    const char* host = "";
    std::uint16_t port = 0;
    // Prints only the connection string, so a failing parameter is named by its input.
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << '"' << c.connection << '"'; }
};

class CreateLink : public testing::TestWithParam<LinkCase> {};

TEST_P(CreateLink, BuildsTheNamedBackend) {
    const LinkCase& c = GetParam();
    std::string error;
    const auto link = createLink(c.connection, &error);
    // The check without building agrees, reason and all.
    std::string checkError;
    // checkConnection succeeds exactly when the case expects some backend, and its error text must
    // match createLink's word for word.
    EXPECT_EQ(checkConnection(c.connection, &checkError), c.kind != Kind::None);
    EXPECT_EQ(checkError, error);
    switch (c.kind) {
        case Kind::None:
            EXPECT_EQ(link, nullptr);
            // The refused string and every form that would have been taken.
            EXPECT_NE(error.find('"' + std::string(c.connection) + '"'), std::string::npos) << error;
            EXPECT_NE(error.find("hid, hid:VVVV:PPPP, sim or tcp:HOST:PORT"), std::string::npos) << error;
            break;
        case Kind::Sim:
            EXPECT_NE(dynamic_cast<SimLink*>(link.get()), nullptr);
            break;
        case Kind::Hid: {
            auto* hid = dynamic_cast<HidLink*>(link.get());
            ASSERT_NE(hid, nullptr);
            // idsFor is given the program's vendor and product ids: for plain "hid" the case
            // expects 0x16C0:0x0764, and "hid:VVVV:PPPP" must yield the parsed hex pair instead.
            const auto ids = hid->idsFor(MeterVendorId, MeterProductId);
            EXPECT_EQ(ids.first, c.vid);
            EXPECT_EQ(ids.second, c.pid);
            break;
        }
        case Kind::Tcp: {
            auto* tcp = dynamic_cast<TcpLink*>(link.get());
            ASSERT_NE(tcp, nullptr);
            EXPECT_EQ(tcp->host(), c.host);
            EXPECT_EQ(tcp->port(), c.port);
            break;
        }
    }
}

// Accepted: hex ids of one to four digits in either case ("hid:1:ffff" gives 0x0001 and 0xFFFF), a
// host that may be bracketed ("[::1]" gives "::1") and a port from 1 to 65535. Refused: wrong
// case, unknown schemes, missing or empty parts, five-digit or non-hex ids, a port of 0 or 65536,
// non-digits and a leading sign.
INSTANTIATE_TEST_SUITE_P(
    Strings, CreateLink,
    testing::Values(LinkCase{"sim", Kind::Sim}, LinkCase{"hid", Kind::Hid, 0x16C0, 0x0764},
                    LinkCase{"hid:1234:ABCD", Kind::Hid, 0x1234, 0xABCD},
                    LinkCase{"hid:1:ffff", Kind::Hid, 0x0001, 0xFFFF},
                    LinkCase{"tcp:127.0.0.1:7640", Kind::Tcp, 0, 0, "127.0.0.1", 7640},
                    LinkCase{"tcp:localhost:1", Kind::Tcp, 0, 0, "localhost", 1},
                    LinkCase{"tcp:[::1]:65535", Kind::Tcp, 0, 0, "::1", 65535}, LinkCase{"", Kind::None},
                    LinkCase{"SIM", Kind::None}, LinkCase{"usb", Kind::None}, LinkCase{"hid:", Kind::None},
                    LinkCase{"hid:1234", Kind::None}, LinkCase{"hid:12345:0001", Kind::None},
                    LinkCase{"hid:12g4:0001", Kind::None}, LinkCase{"hid:-1:0001", Kind::None},
                    LinkCase{"hid:1234:", Kind::None},
                    // hidapi takes an id of 0 as any device: such a link would open whatever is found.
                    LinkCase{"hid:0:0764", Kind::None}, LinkCase{"hid:16c0:0000", Kind::None},
                    LinkCase{"tcp:", Kind::None}, LinkCase{"tcp:host", Kind::None},
                    LinkCase{"tcp::7640", Kind::None}, LinkCase{"tcp:host:0", Kind::None},
                    LinkCase{"tcp:host:65536", Kind::None}, LinkCase{"tcp:host:76x", Kind::None},
                    LinkCase{"tcp:host:+80", Kind::None}));

// One chooseConnection case: the arguments after the program name, QM764_LINK's value (nullopt:
// unset) and the string expected.
struct ChooseCase {
    std::vector<const char*> args;
    std::optional<const char*> environment;
    const char* expected;
    friend void PrintTo(const ChooseCase& c, std::ostream* os) { *os << c.expected; }
};

class ChooseConnection : public testing::TestWithParam<ChooseCase> {
protected:
    // Remembers any value set from outside the test, so that TearDown can put it back.
    void SetUp() override {
        if (const char* v = std::getenv("QM764_LINK")) saved_ = v;
    }
    // Puts back the outside value, or removes the variable if it was unset, whatever the case set.
    void TearDown() override {
        if (saved_) {
            ::setenv("QM764_LINK", saved_->c_str(), 1);
        } else {
            ::unsetenv("QM764_LINK");
        }
    }
    std::optional<std::string> saved_;
};

TEST_P(ChooseConnection, CommandLineBeforeEnvironmentBeforeHid) {
    const ChooseCase& c = GetParam();
    if (c.environment) {
        ::setenv("QM764_LINK", *c.environment, 1);
    } else {
        ::unsetenv("QM764_LINK");
    }
    // argv[0] is the program name, so the case's arguments start at index 1, as on a real command
    // line.
    std::vector<const char*> argv{"qm764"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(chooseConnection(static_cast<int>(argv.size()), argv.data()), c.expected);
}

// Rules pinned down: no argument with an unset or empty variable gives "hid"; a set variable beats
// the default; --simulate or --link beats the variable; the last --link wins; stray words such as
// "file.ghf" or "other" are passed over; a bare "--link" gives "" rather than the variable;
// "--linker" is not read as --link.
INSTANTIATE_TEST_SUITE_P(Arguments, ChooseConnection,
                         testing::Values(ChooseCase{{}, std::nullopt, "hid"}, ChooseCase{{}, "", "hid"},
                                         ChooseCase{{}, "tcp:127.0.0.1:9", "tcp:127.0.0.1:9"},
                                         ChooseCase{{"--simulate"}, "tcp:127.0.0.1:9", "sim"},
                                         ChooseCase{{"--link", "hid:1:2"}, "sim", "hid:1:2"},
                                         ChooseCase{{"--link=tcp:h:1"}, std::nullopt, "tcp:h:1"},
                                         ChooseCase{{"--link=sim", "--link", "hid"}, std::nullopt, "hid"},
                                         ChooseCase{{"--link", "sim", "file.ghf"}, std::nullopt, "sim"},
                                         ChooseCase{{"--link"}, "sim", ""},
                                         ChooseCase{{"--linker", "x"}, std::nullopt, "hid"},
                                         ChooseCase{{"other", "--simulate"}, std::nullopt, "sim"}));

TEST(CurrentLink, FreeFunctionsReachTheInstalledBackend) {
    // installLink takes ownership, so the meter's address is taken before the move and then
    // compared with the one reached through currentLink.
    auto sim = std::make_unique<SimLink>();
    simmeter::SimulatedMeter* meter = &sim->meter();
    installLink(std::move(sim));
    EXPECT_EQ(&dynamic_cast<SimLink&>(currentLink()).meter(), meter);
    ASSERT_EQ(VdlnkOpen(MeterVendorId, MeterProductId), 0);
    // The buffer starts non-empty, so the comparison shows that the serial was actually written
    // into it.
    char serial[kSerialBufferSize] = "x";
    EXPECT_EQ(VdlnkGetSerial(0, serial, kSerialBufferSize), 0);
    EXPECT_EQ(std::string(serial), meter->serialNumber());
    EXPECT_EQ(VdlnkClose(), 0);
    // Replaces the SimLink, so later tests do not go on using it.
    installLink(nullptr);
}

TEST(HidLink, FailsCleanlyWithoutADevice) {
    // Identifiers no meter uses: the open fails and nothing else touches a device.
    HidLink link(std::pair<std::uint16_t, std::uint16_t>{0xFFFE, 0xFFFE});
    // Closing succeeds before any open, and again after the failed open at the end.
    EXPECT_EQ(link.VdlnkClose(), 0);
    EXPECT_NE(link.VdlnkOpen(MeterVendorId, MeterProductId), 0);
    const std::uint8_t frame[protocol::kFrameSize] = {0x02, 'K', 0, 0, 0, 0, 0x03};
    std::uint8_t reply[protocol::kReplySize] = {};
    char serial[kSerialBufferSize] = "stale";
    EXPECT_NE(link.VdlnkSetTimeouts(1000, 1000), 0);
    EXPECT_NE(link.VdlnkWrite(protocol::kFrameSize, frame), 0);
    EXPECT_NE(link.VdlnkRead(protocol::kReplySize, reply), 0);
    EXPECT_NE(link.VdlnkGetSerial(0, serial, kSerialBufferSize), 0);
    // The failed serial read still empties the caller's buffer instead of leaving "stale" in it.
    EXPECT_STREQ(serial, "");
    EXPECT_EQ(link.VdlnkClose(), 0);
}

}  // namespace
}  // namespace qm764::vdlnk
