// Report descriptors for the hid tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qm764::vdlnk::fake {

using Bytes = std::vector<std::uint8_t>;

// One report a descriptor declares: its number (0: the device does not number its reports), its
// kind and its length in bytes.
struct Declared {
    std::uint8_t id;
    bool input;
    int bytes;
};

// A vendor-defined application collection declaring these reports in 8-bit fields, the way a
// meter's firmware would.
inline Bytes descriptorOf(std::initializer_list<Declared> reports) {
    Bytes d{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08};
    for (const Declared& r : reports) {
        if (r.id != 0) d.insert(d.end(), {0x85, r.id});
        d.insert(d.end(),
                 {0x96, static_cast<std::uint8_t>(r.bytes & 0xFF), static_cast<std::uint8_t>(r.bytes >> 8),
                  0x09, 0x01, static_cast<std::uint8_t>(r.input ? 0x81 : 0x91), 0x02});
    }
    d.push_back(0xC0);
    return d;
}

}  // namespace qm764::vdlnk::fake
