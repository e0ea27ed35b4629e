// The tcp link's framing, shared by the link and the meter server: every message is one length
// byte L (1 to 255) followed by L bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace qm764::vdlnk::tcp {

inline constexpr int MaxMessage = 255;
inline constexpr std::uint8_t SerialRequest = '?';

enum class Take {
    Incomplete,  // not a whole message yet
    Message,     // one message moved into the output
    Empty,       // a length byte of 0, consumed
};

// Takes the first whole message off the front of a receive buffer.
Take takeMessage(std::vector<std::uint8_t>& buffer, std::vector<std::uint8_t>& message);

// The length byte and the bytes; size must be 1 to 255.
std::vector<std::uint8_t> frameMessage(const std::uint8_t* data, int size);

// A file descriptor closed on destruction.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release();
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

}  // namespace qm764::vdlnk::tcp
