#include "platform/vdlnk/HidLink.h"

#include <hidapi.h>

#include <QString>

#include <array>
#include <cstring>

namespace qm764::vdlnk {

namespace {

constexpr int Ok = 0;
constexpr int Failed = 1;
constexpr int MaxReport = 64;
constexpr int MaxFlushReports = 64;

}  // namespace

HidLink::HidLink(std::optional<std::pair<std::uint16_t, std::uint16_t>> ids) : ids_(ids) {}

HidLink::~HidLink() {
    VdlnkClose();
}

std::pair<std::uint16_t, std::uint16_t> HidLink::idsFor(std::uint16_t vendorId,
                                                        std::uint16_t productId) const {
    return ids_ ? *ids_ : std::pair{vendorId, productId};
}

int HidLink::VdlnkClose() {
    if (device_) hid_close(device_);
    device_ = nullptr;
    return Ok;
}

int HidLink::VdlnkOpen(std::uint16_t vendorId, std::uint16_t productId) {
    VdlnkClose();
    if (hid_init() != 0) return Failed;
    const auto [vid, pid] = idsFor(vendorId, productId);
    device_ = hid_open(vid, pid, nullptr);
    return device_ ? Ok : Failed;
}

int HidLink::VdlnkSetTimeouts(int readMs, int writeMs) {
    // hidapi has no write time-out: a report write returns once the kernel has taken it.
    if (!device_ || readMs < 0 || writeMs < 0) return Failed;
    readTimeoutMs_ = readMs;
    return Ok;
}

void HidLink::discardQueued() {
    std::array<std::uint8_t, MaxReport> discard{};
    for (int i = 0; i < MaxFlushReports; ++i) {
        if (hid_read_timeout(device_, discard.data(), discard.size(), 0) <= 0) break;
    }
}

int HidLink::writeReport(int size, const std::uint8_t* data) {
    if (!device_ || !data) return Failed;
    // Reports still queued answer earlier frames. They go now rather than at the flush: the meter
    // may answer this frame before the program gets to its flush, and that answer must stay.
    discardQueued();
    // The meter has no numbered reports, so every write starts with report ID 0.
    std::array<std::uint8_t, 1 + ReplySize> report{};
    std::memcpy(report.data() + 1, data, static_cast<std::size_t>(size));
    const int n = hid_write(device_, report.data(), static_cast<std::size_t>(size) + 1);
    return n == size + 1 ? Ok : Failed;
}

int HidLink::VdlnkWrite(int size, const std::uint8_t* frame) {
    return size == FrameSize ? writeReport(size, frame) : Failed;
}

int HidLink::VdlnkWriteBlock(int size, const std::uint8_t* block) {
    return size == ReplySize ? writeReport(size, block) : Failed;
}

int HidLink::VdlnkFlush() {
    // What came in before the last write went with that write.
    return device_ ? Ok : Failed;
}

int HidLink::VdlnkRead(int size, std::uint8_t* buffer) {
    if (!device_ || !buffer || size < ReplySize) return Failed;
    std::array<std::uint8_t, MaxReport> report{};
    const int n = hid_read_timeout(device_, report.data(), report.size(), readTimeoutMs_);
    // 0 is the time-out; a short report is no answer either.
    if (n < ReplySize) return Failed;
    std::memcpy(buffer, report.data(), ReplySize);
    return Ok;
}

int HidLink::VdlnkGetSerial(int, char* buffer, int size) {
    if (!buffer || size <= 0) return Failed;
    buffer[0] = '\0';
    if (!device_) return Failed;
    std::array<wchar_t, SerialBufferSize> wide{};
    if (hid_get_serial_number_string(device_, wide.data(), wide.size()) != 0) return Failed;
    wide.back() = L'\0';
    const QByteArray text = QString::fromWCharArray(wide.data()).toUtf8();
    copySerial(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), buffer, size);
    return Ok;
}

}  // namespace qm764::vdlnk
