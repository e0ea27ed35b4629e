#include "platform/vdlnk/HidLink.h"

#include <hidapi.h>

#include <QString>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <span>
#include <utility>

namespace qm764::vdlnk {

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kMaxReport = 64;
constexpr int kMaxFlushReports = 64;
// Enough for a reply in one-byte reports with as many foreign reports in between; a meter that
// keeps sending reports of another number must not hold a read past this.
constexpr int kMaxReportsPerReply = 2 * protocol::kReplySize;

const std::string fallbackNote = "; using unnumbered reports, each reply in one report of 32 bytes";

}  // namespace

std::string noPermissionAdvice() {
    return "The meter is plugged in, but this user may not open it.\n\n"
           "QM764's package installs the rule " +
           std::string(kUdevRule) +
           ", which lets the user at this computer's own screen and keyboard open the meter. Unplug "
           "the meter and plug it in again. Without the package, an administrator first copies "
           "70-qm764.rules from the udev folder of QM764's sources into /etc/udev/rules.d.\n\n"
           "In a remote session (ssh, remote desktop) that rule does not apply: an administrator gives "
           "the meter to a group of yours with a rule of their own (/usr/share/doc/qm764/README.md, "
           "\"Using a real meter\").";
}

HidLink::HidLink(std::optional<std::pair<std::uint16_t, std::uint16_t>> ids, Clock clock)
    : ids_(ids), clock_(std::move(clock)) {}

HidLink::~HidLink() {
    VdlnkClose();
}

std::pair<std::uint16_t, std::uint16_t> HidLink::idsFor(std::uint16_t vendorId,
                                                        std::uint16_t productId) const {
    return ids_ ? *ids_ : std::pair{vendorId, productId};
}

void HidLink::sayOnce(const std::string& message) {
    // Transactions open the meter every second: one line per problem, not one per poll.
    if (said_.insert(message).second) std::fprintf(stderr, "qm764: %s\n", message.c_str());
}

std::string HidLink::takeTrouble() {
    return std::exchange(trouble_, {});
}

int HidLink::VdlnkClose() {
    if (device_) hid_close(device_);
    device_ = nullptr;
    return kOk;
}

bool HidLink::find(Ids ids) {
    path_.clear();
    learnedPath_.clear();  // a node number may come back for another device
    hid_device_info* devices = hid_enumerate(ids.first, ids.second);
    if (devices && devices->path) {
        path_ = devices->path;
        pathIds_ = ids;
    }
    hid_free_enumeration(devices);
    return !path_.empty();
}

bool HidLink::openFound() {
    device_ = hid_open_path(path_.c_str());
    return device_ != nullptr;
}

int HidLink::VdlnkOpen(std::uint16_t vendorId, std::uint16_t productId) {
    VdlnkClose();
    if (hid_init() != 0) return kFailed;
    const Ids ids = idsFor(vendorId, productId);
    const bool known = !path_.empty() && pathIds_ == ids;
    // A known path that no longer opens may be a meter plugged in again under another node.
    if (!(known && openFound()) && !(find(ids) && openFound())) {
        // hidapi lists a node it cannot open: without this the user sees only "no meter".
        if (!path_.empty() && hidraw::accessDenied(path_)) {
            sayOnce("no permission to open the meter at " + path_ + ": the rule " + std::string(kUdevRule) +
                    " lets the user at the computer's own seat open it; unplug and plug the meter in "
                    "again (/usr/share/doc/qm764/README.md, \"Using a real meter\")");
            trouble_ = noPermissionAdvice();
        }
        return kFailed;
    }
    if (learnedPath_ != path_) learnLayout();
    return kOk;
}

void HidLink::learnLayout() {
    learnedPath_ = path_;
    const std::string meter = "the meter at " + path_;
    const auto descriptor = hidraw::reportDescriptor(path_);
    if (!descriptor) {
        layout_ = kFallbackHidLayout;
        sayOnce("cannot read the report descriptor of " + meter + fallbackNote);
        return;
    }
    const auto parsed = parseHidReportDescriptor(*descriptor);
    if (!parsed) {
        layout_ = kFallbackHidLayout;
        sayOnce(meter + " has a malformed report descriptor" + fallbackNote);
        return;
    }
    const HidLayoutChoice choice = chooseHidLayout(*parsed);
    layout_ = choice.layout.value_or(kFallbackHidLayout);
    if (!choice.problem.empty()) sayOnce(meter + ' ' + choice.problem + (choice.layout ? "" : fallbackNote));
}

int HidLink::VdlnkSetTimeouts(int readMs, int writeMs) {
    // hidapi has no write time-out: a report write returns once the kernel has taken it.
    if (!device_ || readMs < 0 || writeMs < 0) return kFailed;
    readTimeoutMs_ = readMs;
    return kOk;
}

std::size_t HidLink::readBufferSize() const {
    // A report longer than the buffer is cut by hidraw; only its first bytes matter.
    return static_cast<std::size_t>((layout_.numbered ? 1 : 0) + std::max(layout_.inputBytes, kMaxReport));
}

void HidLink::discardQueued() {
    std::vector<std::uint8_t> discard(readBufferSize());
    for (int i = 0; i < kMaxFlushReports; ++i) {
        if (hid_read_timeout(device_, discard.data(), discard.size(), 0) <= 0) break;
    }
}

int HidLink::writeReport(int size, const std::uint8_t* data) {
    if (!device_ || !data) return kFailed;
    // Reports still queued answer earlier frames. They go now rather than at the flush: the meter
    // may answer this frame before the program gets to its flush, and that answer must stay.
    discardQueued();
    // Each write starts with the report number, 0 when reports are not numbered (the kernel then
    // leaves it off the wire). A meter that only ever gets full-length reports may refuse a short
    // one, so the rest of the report is zeros.
    const int length = layout_.outputBytes > 0 ? layout_.outputBytes : size;
    std::vector<std::uint8_t> report(1 + static_cast<std::size_t>(length));
    for (int at = 0; at < size; at += length) {
        std::fill(report.begin(), report.end(), 0);
        report[0] = layout_.outputId;
        std::memcpy(report.data() + 1, data + at, static_cast<std::size_t>(std::min(length, size - at)));
        if (hid_write(device_, report.data(), report.size()) != static_cast<int>(report.size()))
            return kFailed;
    }
    return kOk;
}

int HidLink::VdlnkWrite(int size, const std::uint8_t* frame) {
    return size == protocol::kFrameSize ? writeReport(size, frame) : kFailed;
}

int HidLink::VdlnkWriteBlock(int size, const std::uint8_t* block) {
    return size == protocol::kReplySize ? writeReport(size, block) : kFailed;
}

int HidLink::VdlnkFlush() {
    // What came in before the last write went with that write.
    return device_ ? kOk : kFailed;
}

int HidLink::VdlnkRead(int size, std::uint8_t* buffer) {
    if (!device_ || !buffer || size < protocol::kReplySize) return kFailed;
    // The time-out holds for the whole reply, however many reports carry it.
    const auto deadline = clock_() + std::chrono::milliseconds(readTimeoutMs_);
    std::vector<std::uint8_t> report(readBufferSize());
    std::array<std::uint8_t, protocol::kReplySize> reply{};
    std::size_t have = 0;
    for (int reports = 0; have < reply.size(); ++reports) {
        if (reports == kMaxReportsPerReply) return kFailed;
        // Never below 0: hidapi waits for ever on a negative time-out.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock_()).count();
        const int n = hid_read_timeout(device_, report.data(), report.size(),
                                       static_cast<int>(std::clamp<decltype(left)>(left, 0, readTimeoutMs_)));
        // 0 is the time-out.
        if (n <= 0) return kFailed;
        std::span<const std::uint8_t> data(report.data(),
                                           std::min(static_cast<std::size_t>(n), report.size()));
        if (layout_.numbered) {
            if (data.front() != layout_.inputId) continue;  // a report of another kind, no part of the reply
            data = data.subspan(1);
        }
        // A short report is no answer either.
        if (data.size() < static_cast<std::size_t>(layout_.inputBytes)) return kFailed;
        const std::size_t take = std::min(data.size(), reply.size() - have);
        std::copy_n(data.begin(), take, reply.begin() + static_cast<std::ptrdiff_t>(have));
        have += take;
    }
    std::memcpy(buffer, reply.data(), reply.size());
    return kOk;
}

int HidLink::VdlnkGetSerial(int, char* buffer, int size) {
    if (!buffer || size <= 0) return kFailed;
    buffer[0] = '\0';
    if (!device_) return kFailed;
    std::array<wchar_t, kSerialBufferSize> wide{};
    if (hid_get_serial_number_string(device_, wide.data(), wide.size()) != 0) return kFailed;
    wide.back() = L'\0';
    const QByteArray text = QString::fromWCharArray(wide.data()).toUtf8();
    copySerial(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), buffer, size);
    return kOk;
}

}  // namespace qm764::vdlnk
