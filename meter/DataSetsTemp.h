// The temporary image file DataSetsTemp.tmp: the last memory image that was downloaded or opened from
// a collection file, which File > Save copies into a collection file. It must never be left half
// written, so it is written beside the old one and renamed over it.
#pragma once

#include <QString>

#include <cstdint>
#include <span>

namespace qm764::meter {

inline constexpr char kDataSetsTempName[] = "DataSetsTemp.tmp";

// "<UserFolder>temp", or "<programDataFolder>temp" when there is no user folder. Both folders end with
// '/'; the second is where the program keeps what it writes for itself, since the folder it is
// installed in is read-only for its users.
QString dataSetsTempFolder(const QString& UserFolder, const QString& programDataFolder);
QString dataSetsTempPath(const QString& folder);

// Bytes of the image the file keeps: the first ImageEndAddress + 257, but never more than it holds.
std::size_t dataSetsTempLength(std::size_t imageSize, std::int32_t ImageEndAddress);

enum class TempImageWrite {
    Written,
    NoFolder,    // the folder can be neither found nor made: the caller reports its path
    NotWritten,  // the file could not be written; the old one, if any, is left as it was
};

// Makes the folder when it is missing and writes the file by the length rule. When the file is not
// written, error (if given) receives why, in a sentence for the user that names the file.
TempImageWrite writeDataSetsTemp(const QString& folder, std::span<const std::uint8_t> image,
                                 std::int32_t ImageEndAddress, QString* error = nullptr);

}  // namespace qm764::meter
