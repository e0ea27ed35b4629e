// The data logger's two transactions: the download of the logger memory into the memory image, block
// by block, and the erase of the memory; and the download as a whole (transfer, parse, temporary image
// file, first set drawn), with the window's steps passed in so it runs without a window.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "meter/MeterTransactions.h"

namespace qm764::meter {

// Download results; the parse results of the memory image pass through the same int.
inline constexpr int kTransferOpenFailed = 117;
inline constexpr int kTransferTimeoutsFailed = 118;
inline constexpr int kTransferStartWriteFailed = 119;
inline constexpr int kTransferHeaderReadFailed = 120;
inline constexpr int kTransferHeaderNotFramed = 121;
inline constexpr int kTransferBlockWriteFailed = 123;
inline constexpr int kTransferBlockReadFailed = 124;
inline constexpr int kTransferEndWriteFailed = 125;
inline constexpr int kTransferBrokenEarly = 126;  // a block failed before half the memory had come in
// The window the download reports to went away and the download stopped; the meter is still in the
// middle of its dump, so the caller aborts it as after a failure, but has no one left to tell.
inline constexpr int kTransferStopped = -1;

// Erase results.
inline constexpr int kEraseOpenFailed = 803;
inline constexpr int kEraseTimeoutsFailed = 804;
inline constexpr int kEraseWriteFailed = 805;
inline constexpr int kEraseReadFailed = 806;
inline constexpr int kEraseNotEchoed = 807;

// What the download tells the window; each may be left empty.
struct TransferProgress {
    // The header is in and the download knows how many bytes it reads: the progress window comes up.
    std::function<void(int total)> ShowTransferProgress;
    // After each block. The window shows the count and lets pending messages through; false when the
    // window it updates is gone, which stops the download after this block.
    std::function<bool(int received, int total)> blockReceived;
    // On every path, the failures before the header included.
    std::function<void()> closeProgress;
};

// The main timer that the transactions stop and start again.
struct MainTimerSwitch {
    std::function<void()> stop;
    std::function<void()> start;
};

// The window's part of a whole download.
struct DownloadSteps {
    std::function<int()> ParseMemoryImage;  // parses the filled image and ImageEndAddress
    std::function<void()> showFirstSet;     // ShowDataSet with set index 0
    QString tempFolder;                     // where DataSetsTemp.tmp goes (dataSetsTempFolder)
};

struct DownloadResult {
    int code = 0;         // a download result, or the parse result after a complete transfer
    QString folderError;  // not empty: the temporary folder can be neither found nor made; its path
    // After a parse that keeps the image: the bytes a collection file of these sets holds (the
    // temporary file's length rule), whether or not the temporary file could be written.
    std::optional<std::vector<std::uint8_t>> collectionImage;
    QString tempError;  // not empty: the temporary file was not written; why, for the user
};

class LoggerTransfer {
public:
    explicit LoggerTransfer(MeterTransactions& transactions, MainTimerSwitch mainTimer = {});

    // Stops polling, then reads the logger memory into MemoryImage (emptied first): the header reply
    // and then total / 32 - 1 blocks. ImageEndAddress takes the header's end address as stated, also
    // beyond what the memory holds. Returns 0 or a download result; the main timer stays stopped.
    int TransferMemory(std::vector<std::uint8_t>& MemoryImage, std::int32_t& ImageEndAddress,
                       const TransferProgress& progress = {});

    // After a failed download: flush and the abort frame, results ignored, nothing read. After a
    // failed block the device is closed already and the abort goes nowhere.
    void AbortDownload();

    // Stops polling (at most 2.5 s), sends the erase frame and checks its echo; the main timer is
    // started again on every path. Returns 0 or an erase result.
    int EraseMemory();

    // TransferMemory, then the parse; after a parse result of 0, 33, 34 or 35 the image is kept in
    // DataSetsTemp.tmp (and in the result) and the first set is shown. The image is empty afterwards,
    // except when the temporary folder cannot be made: then the download ends there and the image
    // keeps its bytes.
    DownloadResult DownloadLogger(std::vector<std::uint8_t>& MemoryImage, std::int32_t& ImageEndAddress,
                                  const DownloadSteps& steps, const TransferProgress& progress = {});

private:
    int transfer(std::vector<std::uint8_t>& image, std::int32_t& endAddress,
                 const TransferProgress& progress);
    int erase();
    // Sets the command letter in the shared buffer (offset 5 keeps the last poll sequence) and writes it.
    int writeCommand(std::uint8_t code);
    int readReply();

    MeterTransactions& transactions_;
    MainTimerSwitch mainTimer_;
};

// Parse results after which the image is kept in the temporary file and the first set is shown.
bool keepsDownloadedImage(int parseResult);

// What follows a filled image, downloaded or read from a collection file: the parse, and after a
// result that keeps the image, the temporary image file by its length rule and the first set shown.
// The image is emptied at the end, except when the temporary folder could not be made.
DownloadResult keepParsedImage(std::vector<std::uint8_t>& MemoryImage, std::int32_t ImageEndAddress,
                               const DownloadSteps& steps);

// What Load Data does with a result: mark the data unsaved, show a message (empty: none) and send
// the abort.
struct DownloadOutcome {
    bool unsaved = false;
    QString message;
    bool abort = false;
};
DownloadOutcome downloadOutcome(int code);

// The message Erase Memory shows for a result; empty for none (806).
QString eraseMessage(int code);

}  // namespace qm764::meter
