// The "hid" backend: a real meter through hidapi's hidraw driver.
#pragma once

#include <optional>
#include <utility>

#include "platform/vdlnk/Vdlnk.h"

struct hid_device_;

namespace qm764::vdlnk {

class HidLink : public Link {
public:
    // With identifiers the link opens them whatever VdlnkOpen is given: the program always passes
    // MeterVendorId / MeterProductId, and "hid:VID:PID" names a meter that enumerates otherwise.
    explicit HidLink(std::optional<std::pair<std::uint16_t, std::uint16_t>> ids = std::nullopt);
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

private:
    int writeReport(int size, const std::uint8_t* data);
    void discardQueued();

    std::optional<std::pair<std::uint16_t, std::uint16_t>> ids_;
    hid_device_* device_ = nullptr;
    int readTimeoutMs_ = 1000;
};

}  // namespace qm764::vdlnk
