#include "meter/LoggerTransfer.h"

#include <algorithm>

#include "meter/DataSetsTemp.h"

namespace qm764::meter {

using namespace protocol;

LoggerTransfer::LoggerTransfer(MeterTransactions& transactions, MainTimerSwitch mainTimer)
    : transactions_(transactions), mainTimer_(std::move(mainTimer)) {}

int LoggerTransfer::writeCommand(std::uint8_t code) {
    auto& frame = transactions_.state().MeterCommand;
    frame.front() = STX;
    frame[frame::kCode] = code;
    frame.back() = ETX;
    return transactions_.link().VdlnkWrite(kFrameSize, frame.data());
}

int LoggerTransfer::readReply() {
    return transactions_.link().VdlnkRead(kReplySize, transactions_.state().MeterReply.data());
}

int LoggerTransfer::TransferMemory(std::vector<std::uint8_t>& MemoryImage, std::int32_t& ImageEndAddress,
                                   const TransferProgress& progress) {
    // Bounded like every other wait for the poll: a poll never lets messages through, so the flag is
    // down whenever this runs, and a stuck one must not hang the program.
    transactions_.StopPolling(mainTimer_.stop);
    MemoryImage.clear();
    const int result = transfer(MemoryImage, ImageEndAddress, progress);
    if (progress.closeProgress) progress.closeProgress();
    return result;
}

int LoggerTransfer::transfer(std::vector<std::uint8_t>& image, std::int32_t& endAddress,
                             const TransferProgress& progress) {
    vdlnk::Link& link = transactions_.link();
    const TMeterReply& reply = transactions_.state().MeterReply;

    link.VdlnkClose();
    if (link.VdlnkOpen(vdlnk::MeterVendorId, vdlnk::MeterProductId) != 0) return kTransferOpenFailed;
    if (link.VdlnkSetTimeouts(kTimeoutMs, kTimeoutMs) != 0) return kTransferTimeoutsFailed;
    if (writeCommand(cmdDumpStart) != 0) return kTransferStartWriteFailed;
    link.VdlnkFlush();
    if (readReply() != 0) return kTransferHeaderReadFailed;
    if (reply.front() != dump::kHeaderFirst || reply.back() != dump::kHeaderLast)
        return kTransferHeaderNotFramed;

    endAddress =
        (reply[dump::kEndAddress] << 16) | (reply[dump::kEndAddress + 1] << 8) | reply[dump::kEndAddress + 2];
    const int total = dump::transferTotal(endAddress);
    if (progress.ShowTransferProgress) progress.ShowTransferProgress(total);

    image.reserve(static_cast<std::size_t>(total));
    image.insert(image.end(), reply.begin(), reply.end());
    int received = kReplySize;
    int remaining = total - kReplySize;
    while (remaining != 0) {
        // The meter answers each block at once; a flush here would only cost a round of the link.
        int failed = 0;
        if (writeCommand(cmdDumpNext) != 0) {
            failed = kTransferBlockWriteFailed;
        } else if (readReply() != 0) {
            failed = kTransferBlockReadFailed;
        }
        if (failed != 0) {
            link.VdlnkClose();
            // Broken off before half the memory had come in.
            return received < remaining ? kTransferBrokenEarly : failed;
        }
        image.insert(image.end(), reply.begin(), reply.end());
        remaining -= kReplySize;
        received += kReplySize;
        if (progress.blockReceived && !progress.blockReceived(received, total)) return kTransferStopped;
    }
    // The meter does not answer the end of the dump.
    if (writeCommand(cmdDumpEnd) != 0) return kTransferEndWriteFailed;
    return 0;
}

void LoggerTransfer::AbortDownload() {
    transactions_.link().VdlnkFlush();
    writeCommand(cmdAbort);
}

int LoggerTransfer::EraseMemory() {
    transactions_.StopPolling(mainTimer_.stop);
    const int result = erase();
    if (mainTimer_.start) mainTimer_.start();
    return result;
}

int LoggerTransfer::erase() {
    vdlnk::Link& link = transactions_.link();
    const TMeterReply& reply = transactions_.state().MeterReply;

    link.VdlnkClose();
    if (link.VdlnkOpen(vdlnk::MeterVendorId, vdlnk::MeterProductId) != 0) return kEraseOpenFailed;
    if (link.VdlnkSetTimeouts(kTimeoutMs, kTimeoutMs) != 0) return kEraseTimeoutsFailed;
    if (link.VdlnkWrite(kFrameSize, EraseCommand.data()) != 0) return kEraseWriteFailed;
    link.VdlnkFlush();
    if (readReply() != 0) return kEraseReadFailed;
    // The meter confirms the erase by echoing the frame.
    if (!std::equal(EraseCommand.begin(), EraseCommand.end(), reply.begin())) return kEraseNotEchoed;
    return 0;
}

DownloadResult LoggerTransfer::DownloadLogger(std::vector<std::uint8_t>& MemoryImage,
                                              std::int32_t& ImageEndAddress, const DownloadSteps& steps,
                                              const TransferProgress& progress) {
    DownloadResult result;
    result.code = TransferMemory(MemoryImage, ImageEndAddress, progress);
    if (result.code != 0) {
        MemoryImage.clear();
        return result;
    }
    return keepParsedImage(MemoryImage, ImageEndAddress, steps);
}

DownloadResult keepParsedImage(std::vector<std::uint8_t>& MemoryImage, std::int32_t ImageEndAddress,
                               const DownloadSteps& steps) {
    DownloadResult result;
    result.code = steps.ParseMemoryImage ? steps.ParseMemoryImage() : 0;
    if (keepsDownloadedImage(result.code)) {
        const TempImageWrite written =
            writeDataSetsTemp(steps.tempFolder, MemoryImage, ImageEndAddress, &result.tempError);
        // What File > Save writes as the collection of the sets now listed: the temporary file may be
        // left behind by a full disk, or replaced by another copy of the program.
        const std::size_t length = dataSetsTempLength(MemoryImage.size(), ImageEndAddress);
        if (written == TempImageWrite::NoFolder) {
            // The image keeps its bytes here, so the collection gets a copy of them.
            result.collectionImage.emplace(MemoryImage.begin(),
                                           MemoryImage.begin() + static_cast<std::ptrdiff_t>(length));
            result.folderError = steps.tempFolder;
            return result;
        }
        // The sets are there all the same; the caller says the file was not written.
        if (steps.showFirstSet) steps.showFirstSet();
        // The image is emptied below anyway: its bytes become the collection's without a copy.
        MemoryImage.resize(length);
        result.collectionImage = std::move(MemoryImage);
    }
    MemoryImage.clear();
    return result;
}

// The parse results: 0 all well, 31 no data sets, 32 too many, 33 a misplaced marker, 34 a set beyond
// the end address, 35 a start time that could not be stored; 33 to 35 still decode every set.
bool keepsDownloadedImage(int parseResult) {
    return parseResult == 0 || parseResult == 33 || parseResult == 34 || parseResult == 35;
}

DownloadOutcome downloadOutcome(int code) {
    DownloadOutcome outcome;
    if (code == 0 || code == 33 || code == 34) {
        outcome.unsaved = true;
    } else if (code == 31) {
        outcome.message = QStringLiteral("There was not any data recorded in momery of meter !");
    } else if (code == kTransferStopped) {
        outcome.abort = true;
    } else {
        outcome.message =
            QStringLiteral("There was error,please try again!   error code=") + QString::number(code);
        outcome.abort = true;
    }
    return outcome;
}

QString eraseMessage(int code) {
    switch (code) {
        case 0:
            return QStringLiteral(
                "Please power off and power on meter before recording data or loading again.");
        case kEraseOpenFailed:
            return QStringLiteral("fail to open device");
        case kEraseTimeoutsFailed:
            return QStringLiteral("fail to set timeout");
        case kEraseWriteFailed:
            return QStringLiteral("fail to write command to device");
        case kEraseNotEchoed:
            return QStringLiteral("no response from device, error code=") + QString::number(code);
        default:
            return {};
    }
}

}  // namespace qm764::meter
