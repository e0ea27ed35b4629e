/*
 * Implements the hidapi C functions and the hidraw helpers the hid backend calls, all working on
 * one process-wide Owned object. Tests describe devices in FakeHid::plugged, and each call looks
 * its meter up by path at the moment it runs. hid_enumerate builds a linked list whose nodes point
 * into strings it keeps until hid_free_enumeration. hid_open_path gives out a handle holding only
 * a path, so unplugging a meter makes later calls on that handle fail. A write moves the meter's
 * prepared answer into its read queue, which hid_read_timeout drains one report at a time while
 * advancing the clock.
 */
#include "FakeHidapi.h"

#include <hidapi.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "platform/vdlnk/HidLink.h"

using qm764::vdlnk::fake::FakeMeter;
using qm764::vdlnk::fake::hid;

// An open node remembers its path only: a meter unplugged meanwhile makes its reads and writes fail.
struct hid_device_ {
    std::string path;
};

namespace qm764::vdlnk::fake {

namespace {

// One hid_enumerate answer, kept until hid_free_enumeration hands it back.
struct Enumeration {
    // Owns the strings the nodes' path fields point at; the nodes are filled only after paths has
    // stopped growing, so those pointers stay valid.
    std::vector<std::string> paths;
    std::vector<hid_device_info> nodes;
};

// Everything reset() throws away at once: the state tests see, plus the lists and handles given
// out and not yet freed or closed.
struct Owned {
    FakeHid state;
    std::vector<std::unique_ptr<Enumeration>> enumerations;
    std::vector<std::unique_ptr<hid_device_>> handles;
};

// A function-local static, so the state exists from the first call made in any test.
Owned& owned() {
    static Owned o;
    return o;
}

}  // namespace

FakeMeter* FakeHid::meterAt(const std::string& path) {
    const auto it =
        std::find_if(plugged.begin(), plugged.end(), [&](const FakeMeter& m) { return m.path == path; });
    // The first plugged meter with that path, or null; the pointer is into plugged and goes stale
    // when plugged grows or is cleared.
    return it == plugged.end() ? nullptr : &*it;
}

FakeHid& hid() {
    return owned().state;
}

void reset() {
    owned() = Owned{};
}

}  // namespace qm764::vdlnk::fake

namespace {

// A null handle, or one whose meter is no longer plugged, gives null, which the callers turn into
// -1.
FakeMeter* meterOf(hid_device* device) {
    return device ? hid().meterAt(device->path) : nullptr;
}

}  // namespace

extern "C" {

int hid_init(void) {
    return 0;
}

hid_device_info* hid_enumerate(unsigned short vendor_id, unsigned short product_id) {
    using qm764::vdlnk::fake::Enumeration;
    // Counted even when nothing matches, so tests see every search the backend made.
    ++hid().enumerations;
    auto list = std::make_unique<Enumeration>();
    for (const FakeMeter& m : hid().plugged) {
        if (m.vendorId == vendor_id && m.productId == product_id) list->paths.push_back(m.path);
    }
    // No match stores nothing and returns a null list, as hidapi does when no device is found.
    if (list->paths.empty()) return nullptr;
    list->nodes.resize(list->paths.size());
    for (std::size_t i = 0; i < list->nodes.size(); ++i) {
        list->nodes[i].path = list->paths[i].data();
        list->nodes[i].vendor_id = vendor_id;
        list->nodes[i].product_id = product_id;
        list->nodes[i].next = i + 1 < list->nodes.size() ? &list->nodes[i + 1] : nullptr;
    }
    hid_device_info* head = list->nodes.data();
    qm764::vdlnk::fake::owned().enumerations.push_back(std::move(list));
    return head;
}

void hid_free_enumeration(hid_device_info* devs) {
    auto& lists = qm764::vdlnk::fake::owned().enumerations;
    // Frees the list whose first node is devs; a pointer matching no list is ignored.
    std::erase_if(lists, [&](const auto& list) { return list->nodes.data() == devs; });
}

hid_device* hid_open_path(const char* path) {
    // Recorded before any check, so failed opens of an unplugged or denied path still appear in
    // opened.
    hid().opened.emplace_back(path);
    const FakeMeter* meter = hid().meterAt(path);
    if (!meter || meter->accessDenied) return nullptr;
    auto& handles = qm764::vdlnk::fake::owned().handles;
    handles.push_back(std::make_unique<hid_device_>(hid_device_{path}));
    ++hid().openHandles;
    return handles.back().get();
}

void hid_close(hid_device* dev) {
    auto& handles = qm764::vdlnk::fake::owned().handles;
    // Only a handle still owned is counted down, so closing one twice, or closing null, leaves
    // openHandles unchanged.
    if (std::erase_if(handles, [&](const auto& h) { return h.get() == dev; }) > 0) --hid().openHandles;
}

int hid_write(hid_device* dev, const unsigned char* data, size_t length) {
    FakeMeter* meter = meterOf(dev);
    if (!meter) return -1;
    meter->written.emplace_back(data, data + length);
    // The answer goes behind any reports still queued, and is cleared so that a second write
    // without a new answer adds nothing.
    meter->queued.insert(meter->queued.end(), meter->answer.begin(), meter->answer.end());
    meter->answer.clear();
    return static_cast<int>(length);
}

int hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int milliseconds) {
    // Every time-out asked for is recorded, even on a read that fails.
    hid().shortestReadWait = std::min(hid().shortestReadWait, milliseconds);
    FakeMeter* meter = meterOf(dev);
    if (!meter || meter->readFails) return -1;
    // A report comes only if one is queued and its gap fits the wait; otherwise the whole time-out
    // passes and 0 is returned. Either way the clock moves on by the time spent plus lateMs: gap
    // 20 with time-out 100 advances it 20 and returns a report.
    const bool comes = !meter->queued.empty() && meter->reportGapMs <= milliseconds;
    hid().now += std::chrono::milliseconds((comes ? meter->reportGapMs : milliseconds) + hid().lateMs);
    if (!comes) return 0;
    const auto report = meter->queued.front();
    meter->queued.pop_front();
    // A report longer than the buffer is cut to fit, and the rest is lost, not kept for the next
    // read.
    const std::size_t n = std::min(length, report.size());
    std::memcpy(data, report.data(), n);
    return static_cast<int>(n);
}

int hid_get_serial_number_string(hid_device* dev, wchar_t* string, size_t maxlen) {
    const FakeMeter* meter = meterOf(dev);
    // Copies at most maxlen - 1 wide characters and always terminates; maxlen 0 fails, since there
    // is no room for the terminator.
    if (!meter || maxlen == 0) return -1;
    std::wcsncpy(string, meter->serial.c_str(), maxlen - 1);
    string[maxlen - 1] = L'\0';
    return 0;
}

}  // extern "C"

namespace qm764::vdlnk::hidraw {

// Each call counts as a descriptor read; an unplugged path, or a meter without a descriptor, gives
// nullopt.
std::optional<std::vector<std::uint8_t>> reportDescriptor(const std::string& path) {
    ++hid().descriptorReads;
    const FakeMeter* meter = hid().meterAt(path);
    return meter ? meter->descriptor : std::nullopt;
}

// True only for a plugged meter marked denied, so an unplugged path is never taken for a
// permission problem.
bool accessDenied(const std::string& path) {
    const FakeMeter* meter = hid().meterAt(path);
    return meter && meter->accessDenied;
}

}  // namespace qm764::vdlnk::hidraw
