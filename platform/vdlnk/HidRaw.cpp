// The hid backend's questions to Linux that hidapi 0.13 does not answer: it has no call for the
// report descriptor, and its failed open does not say why.
#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "platform/vdlnk/HidLink.h"

namespace qm764::vdlnk::hidraw {

namespace {

// sysfs keeps each hidraw node's descriptor readable by everyone, even while the node itself is
// not readable by this user; "/dev/hidraw3" has it under /sys/class/hidraw/hidraw3/device/.
std::optional<std::vector<std::uint8_t>> fromSysfs(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    if (name.size() <= 6 || !name.starts_with("hidraw") ||
        name.find_first_not_of("0123456789", 6) != std::string::npos) {
        return std::nullopt;
    }
    std::ifstream file("/sys/class/hidraw/" + name + "/device/report_descriptor", std::ios::binary);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(HID_MAX_DESCRIPTOR_SIZE);
    std::istreambuf_iterator<char> it(file), end;
    for (; it != end && bytes.size() < HID_MAX_DESCRIPTOR_SIZE; ++it)
        bytes.push_back(static_cast<std::uint8_t>(*it));
    if (file.bad() || bytes.empty()) return std::nullopt;
    return bytes;
}

// The node itself, for a system that does not show the descriptor in sysfs.
std::optional<std::vector<std::uint8_t>> fromNode(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> result;
    int size = 0;
    hidraw_report_descriptor descriptor{};
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size > 0 && size <= HID_MAX_DESCRIPTOR_SIZE) {
        descriptor.size = static_cast<__u32>(size);
        if (::ioctl(fd, HIDIOCGRDESC, &descriptor) == 0) {
            result.emplace(descriptor.value, descriptor.value + size);
        }
    }
    ::close(fd);
    return result;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> reportDescriptor(const std::string& path) {
    if (auto bytes = fromSysfs(path)) return bytes;
    return fromNode(path);
}

bool accessDenied(const std::string& path) {
    return ::access(path.c_str(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM);
}

}  // namespace qm764::vdlnk::hidraw
