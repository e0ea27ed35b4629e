// The report layout a HID device declares in its report descriptor, and the layout the hid
// backend uses for the meter from it. Pure functions over bytes the device sent: nothing here
// trusts a length or a value it reads.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qm764::vdlnk {

// The longest report the kernel's HID core accepts (HID_MAX_BUFFER_SIZE, report number included).
inline constexpr int kMaxHidReportBytes = 16384;

struct HidReport {
    std::uint8_t id = 0;  // 0 when the device does not number its reports
    int bytes = 0;        // data bytes, the report number not counted
    friend bool operator==(const HidReport&, const HidReport&) = default;
};

struct HidReportDescriptor {
    bool numbered = false;           // a Report ID item appears: every report starts with its number
    std::vector<HidReport> inputs;   // in the order the descriptor first declares them
    std::vector<HidReport> outputs;  // feature reports are left out: the meter's exchange has none
    friend bool operator==(const HidReportDescriptor&, const HidReportDescriptor&) = default;
};

// Reads the short items that give the reports' numbers and lengths (Report ID, Report Size, Report
// Count, Push, Pop, Input, Output); long items are skipped. Nothing when the descriptor breaks off
// inside an item or declares what the kernel would refuse: report number 0 or above 255, a Pop
// without a Push, or a report longer than MaxHidReportBytes.
std::optional<HidReportDescriptor> parseHidReportDescriptor(std::span<const std::uint8_t> descriptor);

// How the hid backend frames its reports.
struct HidReportLayout {
    bool numbered = false;
    std::uint8_t inputId = 0;   // numbered: replies come in reports with this number, others are skipped
    std::uint8_t outputId = 0;  // what every write starts with (0 when not numbered)
    int inputBytes = 32;        // a report shorter than this is no answer; shorter than 32: joined
    int outputBytes = 0;        // writes are padded or cut into reports of this length; 0: as given
    friend bool operator==(const HidReportLayout&, const HidReportLayout&) = default;
};

struct HidLayoutChoice {
    std::optional<HidReportLayout> layout;  // nothing: the declared layout does not fit at all
    std::string problem;                    // empty when it fits as it is; else what does not fit
};

// The layout the link worked with before it read descriptors: unnumbered, a reply in one report of
// at least 32 bytes, each write exactly as long as what it carries.
inline constexpr HidReportLayout kFallbackHidLayout{};

// The layout for a device that declares this. Nothing without an input or an output report; with
// several of either, the first declared, and the problem says so.
HidLayoutChoice chooseHidLayout(const HidReportDescriptor& descriptor);

}  // namespace qm764::vdlnk
