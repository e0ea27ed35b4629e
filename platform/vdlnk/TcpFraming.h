// The tcp link's framing, shared by the link and the meter server: every message is one length
// byte L (1 to 255) followed by L bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm764::vdlnk::tcp {

inline constexpr int kMaxMessage = 255;
inline constexpr std::uint8_t kSerialRequest = '?';

enum class Take {
    Incomplete,  // not a whole message yet
    Message,     // one message moved into the output
    Empty,       // a length byte of 0, consumed
};

// Takes the first whole message off the front of a receive buffer.
Take takeMessage(std::vector<std::uint8_t>& buffer, std::vector<std::uint8_t>& message);

// The length byte and the bytes; size must be 1 to 255.
std::vector<std::uint8_t> frameMessage(const std::uint8_t* data, int size);

// What a peer has sent and nobody has taken yet. Messages are taken from a read position rather than
// erased from the front, so taking or dropping many of them costs what they hold, not the buffer's
// length each time. Bytes that came in before a mark count as stale until they are taken.
class ReceiveBuffer {
public:
    // The unread bytes; at most the limit when every append kept to it.
    std::size_t size() const { return bytes_.size() - head_; }
    std::size_t staleBytes() const { return stale_; }

    void append(const std::uint8_t* data, std::size_t size);
    Take take(std::vector<std::uint8_t>& message);
    // Everything unread came in before now.
    void markStale() { stale_ = size(); }
    // Drops the whole messages that began before the mark, in one pass; a message still arriving
    // stays, so the stream keeps its framing.
    void discardStale();
    void clear();

private:
    void consume(std::size_t count);

    std::vector<std::uint8_t> bytes_;
    std::size_t head_ = 0;   // bytes_ before this were taken
    std::size_t stale_ = 0;  // unread bytes from the head on that came in before the mark
};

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
