#include "platform/vdlnk/TcpFraming.h"

#include <unistd.h>

namespace qm764::vdlnk::tcp {

Take takeMessage(std::vector<std::uint8_t>& buffer, std::vector<std::uint8_t>& message) {
    if (buffer.empty()) return Take::Incomplete;
    const std::size_t length = buffer[0];
    if (length == 0) {
        buffer.erase(buffer.begin());
        return Take::Empty;
    }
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
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

}  // namespace qm764::vdlnk::tcp
