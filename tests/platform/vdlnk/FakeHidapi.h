// A stand-in for hidapi and for the backend's hidraw helpers. The hid backend's test program links
// FakeHidapi.cpp, whose hid_* functions take the place of libhidapi's, and plugs in meters of its
// own making: any report layout, a node this user may not open, an unplug between transactions.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HidDescriptors.h"
#include "platform/vdlnk/Vdlnk.h"

namespace qm764::vdlnk::fake {

struct FakeMeter {
    std::string path = "/dev/hidraw7";
    std::uint16_t vendorId = MeterVendorId;
    std::uint16_t productId = MeterProductId;
    std::optional<Bytes> descriptor{};  // nothing: it cannot be read
    bool accessDenied = false;          // listed, but the node does not open for this user
    std::wstring serial = L"QM764-0042";
    std::vector<Bytes> answer{};   // reports it sends after the next write, as hidraw hands them over
    std::deque<Bytes> queued{};    // reports waiting to be read
    std::vector<Bytes> written{};  // every report written, report number first
    bool readFails = false;        // hid_read_timeout reports an error
    int reportGapMs = 0;           // each queued report comes this long after the read asks for it
};

struct FakeHid {
    std::vector<FakeMeter> plugged;
    int enumerations = 0;
    int descriptorReads = 0;
    std::vector<std::string> opened;  // every path hid_open_path was given, in order
    int openHandles = 0;
    int shortestReadWait = 1 << 30;  // the smallest time-out hid_read_timeout was given
    // The link's clock: hid_read_timeout moves it on by what it waited, and by lateMs more, as a
    // busy machine wakes a reader late.
    std::chrono::steady_clock::time_point now{};
    int lateMs = 0;

    FakeMeter* meterAt(const std::string& path);
};

// The state the fake functions work on; reset() starts a test with nothing plugged in.
FakeHid& hid();
void reset();

}  // namespace qm764::vdlnk::fake
