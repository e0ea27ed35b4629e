// The "hid" backend: a real meter through hidapi's hidraw driver.
//
// What it assumes of the meter: one HID interface under the vendor and product ids it is given,
// whose input reports carry the 32-byte replies and whose output reports take the 7-byte frames
// and the 32-byte clock block, each starting at the report's first data byte.
// What it learns when it first opens a device node: from the report descriptor, whether reports
// are numbered and how long the input and output reports are. Replies lose their report number,
// input reports shorter than 32 bytes are joined into one reply, and writes are padded with zeros
// to the output report's length (a longer write is cut into several reports). A descriptor it
// cannot read, or one without an input or an output report, leaves it framing as it always did:
// unnumbered, one report per reply, writes as long as what they carry. It says so once on
// standard error, as it does when hidapi lists the meter but this user may not open its node (the
// udev rule is missing); that one it also hands to the window (takeTrouble). None of this has been
// tried on a meter yet.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/vdlnk/HidReportDescriptor.h"
#include "platform/vdlnk/Vdlnk.h"

struct hid_device_;

namespace qm764::vdlnk {

// Where the package installs the udev rule that lets the user at the computer's own seat open the
// meter (udev reads rules only under /usr/lib and /etc, whatever prefix the program has).
inline constexpr std::string_view kUdevRule = "/usr/lib/udev/rules.d/70-qm764.rules";

// What the window tells a user who may not open the meter, and what to do about it.
std::string noPermissionAdvice();

class HidLink : public Link {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // With identifiers the link opens them whatever VdlnkOpen is given: the program always passes
    // MeterVendorId / MeterProductId, and "hid:VID:PID" names a meter that enumerates otherwise.
    // The clock times a reply that comes in several reports.
    explicit HidLink(std::optional<std::pair<std::uint16_t, std::uint16_t>> ids = std::nullopt,
                     Clock clock = std::chrono::steady_clock::now);
    ~HidLink() override;
    HidLink(const HidLink&) = delete;
    HidLink& operator=(const HidLink&) = delete;

    // The identifiers VdlnkOpen really opens for the ones it is given.
    std::pair<std::uint16_t, std::uint16_t> idsFor(std::uint16_t vendorId, std::uint16_t productId) const;

    int VdlnkClose() override;
    int VdlnkFlush() override;
    int VdlnkGetSerial(int index, char* buffer, int size) override;
    int VdlnkOpen(std::uint16_t vendorId, std::uint16_t productId) override;
    int VdlnkRead(int size, std::uint8_t* buffer) override;
    int VdlnkSetTimeouts(int readMs, int writeMs) override;
    int VdlnkWrite(int size, const std::uint8_t* frame) override;
    int VdlnkWriteBlock(int size, const std::uint8_t* block) override;
    std::string takeTrouble() override;

private:
    using Ids = std::pair<std::uint16_t, std::uint16_t>;

    bool find(Ids ids);
    bool openFound();
    void learnLayout();
    int writeReport(int size, const std::uint8_t* data);
    void discardQueued();
    std::size_t readBufferSize() const;
    void sayOnce(const std::string& message);

    std::optional<Ids> ids_;
    Clock clock_;
    // Where the meter was found, and for which identifiers. Every transaction opens the device
    // anew, so the search runs only at the first open and after an open of this path failed.
    std::string path_;
    Ids pathIds_{};
    std::string learnedPath_;  // the node layout_ was learned from
    HidReportLayout layout_ = kFallbackHidLayout;
    std::set<std::string> said_;
    std::string trouble_;
    hid_device_* device_ = nullptr;
    int readTimeoutMs_ = 1000;
};

// What the backend asks of the system beside hidapi (HidRaw.cpp). A test that links its own
// hidapi links its own of these too.
namespace hidraw {

// The report descriptor of the node hidapi enumerates as path ("/dev/hidrawN"); nothing when it
// cannot be read.
std::optional<std::vector<std::uint8_t>> reportDescriptor(const std::string& path);

// True when the node is there but this user may not open it for reading and writing.
bool accessDenied(const std::string& path);

}  // namespace hidraw

}  // namespace qm764::vdlnk
