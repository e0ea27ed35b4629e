/*
 * Splits a byte stream into messages of one length byte followed by that many bytes, and builds
 * such frames. takeMessage works on a plain vector and erases each message from its front.
 * ReceiveBuffer does the same over a read position, head_, which append compacts away. A mark
 * records how many unread bytes came before it; consume lowers that count as bytes are taken, and
 * discardStale drops whole messages inside it. UniqueFd owns one descriptor and closes it on reset
 * or destruction.
 */
#include "platform/vdlnk/TcpFraming.h"

#include <unistd.h>

#include <algorithm>

namespace qm764::vdlnk::tcp {

Take takeMessage(std::vector<std::uint8_t>& buffer, std::vector<std::uint8_t>& message) {
    if (buffer.empty()) return Take::Incomplete;
    const std::size_t length = buffer[0];
    if (length == 0) {
        buffer.erase(buffer.begin());
        return Take::Empty;
    }
    // Nothing is removed until all L bytes are present. For example, {3, a, b} is 3 bytes, fewer
    // than 4, so it stays Incomplete.
    if (buffer.size() < 1 + length) return Take::Incomplete;
    message.assign(buffer.begin() + 1, buffer.begin() + 1 + static_cast<long>(length));
    buffer.erase(buffer.begin(), buffer.begin() + 1 + static_cast<long>(length));
    return Take::Message;
}

std::vector<std::uint8_t> frameMessage(const std::uint8_t* data, int size) {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(size) + 1);
    out.push_back(static_cast<std::uint8_t>(size));
    out.insert(out.end(), data, data + size);
    return out;
}

void ReceiveBuffer::append(const std::uint8_t* data, std::size_t size) {
    // Moving the unread rest down only when something arrives keeps taking cheap; the rest is at
    // most what the owner lets pile up.
    if (head_ > 0) {
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<long>(head_));
        head_ = 0;
    }
    bytes_.insert(bytes_.end(), data, data + size);
}

void ReceiveBuffer::consume(std::size_t count) {
    head_ += count;
    // Clamped at zero, so taking past the mark leaves nothing stale.
    stale_ -= std::min(stale_, count);
    // Once everything is read, the storage empties and head_ returns to 0, so the next append has
    // nothing to move.
    if (head_ == bytes_.size()) clear();
}

Take ReceiveBuffer::take(std::vector<std::uint8_t>& message) {
    if (size() == 0) return Take::Incomplete;
    const std::size_t length = bytes_[head_];
    if (length == 0) {
        consume(1);
        return Take::Empty;
    }
    if (size() < 1 + length) return Take::Incomplete;
    const auto first = bytes_.begin() + static_cast<long>(head_ + 1);
    message.assign(first, first + static_cast<long>(length));
    consume(1 + length);
    return Take::Message;
}

void ReceiveBuffer::discardStale() {
    // Steps frame by frame while a frame starts inside the stale span and is wholly present. With
    // stale_ 5 and {2,x,y,3,p,q,r}, end goes 0, then 3, then 7, so the frame that began before the
    // mark is dropped whole, even though it ended after it.
    std::size_t end = head_;
    while (end < head_ + stale_ && end + 1 + bytes_[end] <= bytes_.size()) end += 1 + bytes_[end];
    consume(end - head_);
}

void ReceiveBuffer::clear() {
    bytes_.clear();
    head_ = 0;
    stale_ = 0;
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
}

int UniqueFd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void UniqueFd::reset(int fd) {
    // Only a non-negative descriptor is closed, so the empty state, -1, closes nothing.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

}  // namespace qm764::vdlnk::tcp
