// The meter's USB link library: eight operations, 0 for success, any other value failure.
// The program talks to exactly one backend, chosen at start-up from a connection string:
//   "hid"            a real meter through hidapi, MeterVendorId / MeterProductId
//   "hid:VVVV:PPPP"  a real meter that enumerates with other identifiers (hexadecimal)
//   "sim"            the simulated meter in this process
//   "tcp:HOST:PORT"  a meter served on a TCP port (tools/qm764-meter-sim)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/protocol/MeterProtocol.h"

namespace qm764::vdlnk {

inline constexpr std::uint16_t MeterVendorId = 0x16C0;
inline constexpr std::uint16_t MeterProductId = 0x0764;

inline constexpr int kSerialBufferSize = 64;

// One backend of the link. Each method is the operation of the same name. VdlnkClose is harmless
// when nothing is open; VdlnkFlush drops answers that came in before the last write, never the
// answer to that write, however fast the meter is.
class Link {
public:
    virtual ~Link() = default;
    virtual int VdlnkClose() = 0;
    virtual int VdlnkFlush() = 0;
    virtual int VdlnkGetSerial(int index, char* buffer, int size) = 0;
    virtual int VdlnkOpen(std::uint16_t vendorId, std::uint16_t productId) = 0;
    virtual int VdlnkRead(int size, std::uint8_t* buffer) = 0;
    virtual int VdlnkSetTimeouts(int readMs, int writeMs) = 0;
    virtual int VdlnkWrite(int size, const std::uint8_t* frame) = 0;
    virtual int VdlnkWriteBlock(int size, const std::uint8_t* block) = 0;

    // What stands between the user and the meter that a failed operation cannot say (the meter is
    // plugged in but this user may not open it), in words for the user; empty when nothing happened
    // since the last call. The main window shows each such text once.
    virtual std::string takeTrouble() { return {}; }
};

// For the backends: the serial text into the caller's buffer of size bytes (at least 1), cut to fit
// and zero-terminated.
void copySerial(std::string_view serial, char* buffer, int size);

// The forms a connection string takes, for the messages that refuse one.
inline constexpr std::string_view kConnectionForms = "hid, hid:VVVV:PPPP, sim or tcp:HOST:PORT";

// Builds the backend a connection string names; null with a reason in *error when it names none.
// The reason names the string and the forms it could take.
std::unique_ptr<Link> createLink(std::string_view connection, std::string* error = nullptr);

// Whether a backend takes the connection string, without building one; the reason in *error when
// none does, as createLink gives it.
bool checkConnection(std::string_view connection, std::string* error = nullptr);

// The connection string the user asked for: "--link X" or "--simulate" on the command line,
// else QM764_LINK from the environment, else "hid".
std::string chooseConnection(int argc, const char* const* argv);

// The program-wide backend behind the free functions below. Starts as "hid" when never set.
void installLink(std::unique_ptr<Link> link);
Link& currentLink();

int VdlnkClose();
int VdlnkFlush();
int VdlnkGetSerial(int index, char* buffer, int size);
int VdlnkOpen(std::uint16_t vendorId, std::uint16_t productId);
int VdlnkRead(int size, std::uint8_t* buffer);
int VdlnkSetTimeouts(int readMs, int writeMs);
int VdlnkWrite(int size, const std::uint8_t* frame);
int VdlnkWriteBlock(int size, const std::uint8_t* block);

}  // namespace qm764::vdlnk
