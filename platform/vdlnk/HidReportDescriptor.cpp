#include "platform/vdlnk/HidReportDescriptor.h"

#include <algorithm>

namespace qm764::vdlnk {

namespace {

// Item prefixes with their two size bits masked off.
constexpr std::uint8_t kItemInput = 0x80;
constexpr std::uint8_t kItemOutput = 0x90;
constexpr std::uint8_t kItemReportSize = 0x74;
constexpr std::uint8_t kItemReportId = 0x84;
constexpr std::uint8_t kItemReportCount = 0x94;
constexpr std::uint8_t kItemPush = 0xA4;
constexpr std::uint8_t kItemPop = 0xB4;
constexpr std::uint8_t kLongItem = 0xFE;

// The kernel keeps four pushed states and refuses a descriptor that pushes more.
constexpr std::size_t kMaxPushed = 4;
// The kernel's limit counts the report number too.
constexpr std::uint64_t kMaxReportBits = std::uint64_t{kMaxHidReportBytes - 1} * 8;

struct Globals {
    std::uint8_t reportId = 0;
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
};

struct Tally {
    std::uint8_t id = 0;
    std::uint64_t bits = 0;
};

// Adds one main item's fields to the report they belong to; false when the report grows too long.
bool addBits(std::vector<Tally>& reports, const Globals& globals) {
    const std::uint64_t bits = std::uint64_t{globals.reportSize} * globals.reportCount;  // < 2^64
    if (bits == 0) return true;
    auto report = std::find_if(reports.begin(), reports.end(),
                               [&](const Tally& t) { return t.id == globals.reportId; });
    if (report == reports.end()) report = reports.insert(reports.end(), Tally{globals.reportId, 0});
    if (bits > kMaxReportBits - report->bits) return false;
    report->bits += bits;
    return true;
}

std::vector<HidReport> inBytes(const std::vector<Tally>& reports) {
    std::vector<HidReport> result;
    result.reserve(reports.size());
    for (const Tally& t : reports) result.push_back({t.id, static_cast<int>((t.bits + 7) / 8)});
    return result;
}

std::string reportCount(std::size_t n, const char* kind) {
    return "declares " + std::to_string(n) + ' ' + kind + " reports";
}

}  // namespace

std::optional<HidReportDescriptor> parseHidReportDescriptor(std::span<const std::uint8_t> descriptor) {
    bool numbered = false;
    Globals globals;
    std::vector<Globals> pushed;
    std::vector<Tally> inputs, outputs;

    std::size_t at = 0;
    while (at < descriptor.size()) {
        const std::size_t left = descriptor.size() - at - 1;  // bytes after the prefix
        const std::uint8_t prefix = descriptor[at];
        if (prefix == kLongItem) {
            // Prefix, data size, tag, data. No long item tag is defined; nothing of ours is in one.
            if (left < 2 || left - 2 < descriptor[at + 1]) return std::nullopt;
            at += 3 + std::size_t{descriptor[at + 1]};
            continue;
        }
        const std::size_t size = (prefix & 0x03) == 0x03 ? 4 : prefix & 0x03;
        if (left < size) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i) value |= std::uint32_t{descriptor[at + 1 + i]} << (8 * i);
        at += 1 + size;

        switch (prefix & 0xFC) {
            case kItemReportId:
                if (value == 0 || value > 0xFF) return std::nullopt;
                globals.reportId = static_cast<std::uint8_t>(value);
                numbered = true;
                break;
            case kItemReportSize:
                globals.reportSize = value;
                break;
            case kItemReportCount:
                globals.reportCount = value;
                break;
            case kItemPush:
                if (pushed.size() == kMaxPushed) return std::nullopt;
                pushed.push_back(globals);
                break;
            case kItemPop:
                if (pushed.empty()) return std::nullopt;
                globals = pushed.back();
                pushed.pop_back();
                break;
            case kItemInput:
                if (!addBits(inputs, globals)) return std::nullopt;
                break;
            case kItemOutput:
                if (!addBits(outputs, globals)) return std::nullopt;
                break;
            default:
                break;  // usages, collections, logical ranges, feature reports: no bearing on lengths
        }
    }
    return HidReportDescriptor{numbered, inBytes(inputs), inBytes(outputs)};
}

HidLayoutChoice chooseHidLayout(const HidReportDescriptor& descriptor) {
    if (descriptor.inputs.empty()) return {std::nullopt, "declares no input report"};
    if (descriptor.outputs.empty()) return {std::nullopt, "declares no output report"};
    const HidReport& input = descriptor.inputs.front();
    const HidReport& output = descriptor.outputs.front();
    // Fields declared before the first Report ID land in a report without a number, which the
    // kernel cannot tell apart from a numbered one on the wire.
    if (descriptor.numbered && (input.id == 0 || output.id == 0)) {
        return {std::nullopt, "numbers some of its reports and not others"};
    }

    HidLayoutChoice choice{
        HidReportLayout{descriptor.numbered, input.id, output.id, input.bytes, output.bytes}, {}};
    if (descriptor.inputs.size() > 1) {
        choice.problem = reportCount(descriptor.inputs.size(), "input") + "; replies are read from report " +
                         std::to_string(input.id);
    }
    if (descriptor.outputs.size() > 1) {
        if (!choice.problem.empty()) choice.problem += "; it also ";
        choice.problem += reportCount(descriptor.outputs.size(), "output") + "; writes go to report " +
                          std::to_string(output.id);
    }
    return choice;
}

}  // namespace qm764::vdlnk
