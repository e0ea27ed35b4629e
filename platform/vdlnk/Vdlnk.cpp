/*
 * Holds the one program-wide backend and forwards each free Vdlnk function to it. The first call
 * made before any installLink builds the "hid" backend. copySerial fits serial text into a
 * caller's buffer for the backends.
 */
#include "platform/vdlnk/Vdlnk.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qm764::vdlnk {

namespace {

// A function-local static, so it is constructed on first use and outlives every caller.
std::unique_ptr<Link>& installed() {
    static std::unique_ptr<Link> link;
    return link;
}

}  // namespace

void copySerial(std::string_view serial, char* buffer, int size) {
    // The limit is min(size, 64) minus 1 for the terminator. With size 10 and a 12-character
    // serial, 9 characters are copied; with size 1, only the terminator is written.
    const auto n = std::min(serial.size(), static_cast<std::size_t>(std::min(size, kSerialBufferSize) - 1));
    std::memcpy(buffer, serial.data(), n);
    buffer[n] = '\0';
}

void installLink(std::unique_ptr<Link> link) {
    // Any backend set before is destroyed here.
    installed() = std::move(link);
}

Link& currentLink() {
    auto& link = installed();
    // Built lazily, so a program that installs its backend before the first call never builds the
    // hid one.
    if (!link) link = createLink("hid");
    return *link;
}

int VdlnkClose() {
    return currentLink().VdlnkClose();
}
int VdlnkFlush() {
    return currentLink().VdlnkFlush();
}
int VdlnkGetSerial(int index, char* buffer, int size) {
    return currentLink().VdlnkGetSerial(index, buffer, size);
}
int VdlnkOpen(std::uint16_t vendorId, std::uint16_t productId) {
    return currentLink().VdlnkOpen(vendorId, productId);
}
int VdlnkRead(int size, std::uint8_t* buffer) {
    return currentLink().VdlnkRead(size, buffer);
}
int VdlnkSetTimeouts(int readMs, int writeMs) {
    return currentLink().VdlnkSetTimeouts(readMs, writeMs);
}
int VdlnkWrite(int size, const std::uint8_t* frame) {
    return currentLink().VdlnkWrite(size, frame);
}
int VdlnkWriteBlock(int size, const std::uint8_t* block) {
    return currentLink().VdlnkWriteBlock(size, block);
}

}  // namespace qm764::vdlnk
