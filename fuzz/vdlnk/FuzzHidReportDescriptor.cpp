// Any report descriptor a device may hand over: parsed, and a layout chosen from what it declares.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/vdlnk/HidReportDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm764::vdlnk;
    if (const auto descriptor = parseHidReportDescriptor(std::span(data, size))) {
        const HidLayoutChoice choice = chooseHidLayout(*descriptor);
        if (choice.layout && (choice.layout->inputBytes < 1 || choice.layout->outputBytes < 1 ||
                              choice.layout->inputBytes >= kMaxHidReportBytes)) {
            __builtin_trap();  // the link sizes its buffers and writes from these
        }
    }
    return 0;
}
