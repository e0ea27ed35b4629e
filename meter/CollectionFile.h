// Opening a data-set collection file (.rec): the memory image as this program saves it, a copy of the
// temporary image file. It is a download without the meter: the file's bytes become the image, its
// header's end address bounds the parse, and the sets go where a download's go.
#pragma once

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

#include "meter/LoggerTransfer.h"

namespace qm764::meter {

// The most bytes a collection can use: an end address has three bytes, and the temporary image file
// keeps at most 257 bytes beyond it. Whatever follows is never read.
inline constexpr qint64 kMaxCollectionBytes = (qint64{1} << 24) + 256;

// ImageEndAddress as the header's bytes 11 to 13 state it, most significant first. A file too short
// to hold them reads as erased memory there (0xFF), as the parse reads what the image does not hold.
std::int32_t imageEndAddress(std::span<const std::uint8_t> image);

// Puts the file's bytes into MemoryImage, emptied first (at most kMaxCollectionBytes of them). False,
// with the image untouched, when the file cannot be opened; false, with the image empty, when it
// holds nothing. A name that is no regular file (a named pipe, a folder, ...) is not opened at all,
// and refusal then holds the words that tell the user so; a file that merely cannot be opened is
// passed over without a word.
bool readCollectionFile(const QString& fileName, std::vector<std::uint8_t>& MemoryImage,
                        QString* refusal = nullptr);

// What follows the reading: ImageEndAddress from the header, the parse, and after a result of 0, 33,
// 34 or 35 the temporary image file by its length rule and the first set shown. The image is empty
// afterwards, except when the temporary folder can be neither found nor made: then it ends there,
// with that folder in folderError, and the image keeps its bytes.
DownloadResult openCollectionImage(std::vector<std::uint8_t>& MemoryImage, std::int32_t& ImageEndAddress,
                                   const DownloadSteps& steps);

}  // namespace qm764::meter
