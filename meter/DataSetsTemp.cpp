#include "meter/DataSetsTemp.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "platform/win/WholeFile.h"

namespace qm764::meter {

QString dataSetsTempFolder(const QString& UserFolder, const QString& programDataFolder) {
    return (UserFolder.isEmpty() ? programDataFolder : UserFolder) + "temp";
}

QString dataSetsTempPath(const QString& folder) {
    return folder + '/' + kDataSetsTempName;
}

std::size_t dataSetsTempLength(std::size_t imageSize, std::int32_t ImageEndAddress) {
    // 256 bytes more than the used part: a download whose end address is 255 or more never holds that
    // many, so the file takes the whole image; a collection file may hold more than it uses.
    const std::int64_t wanted = std::int64_t{ImageEndAddress} + 257;
    if (wanted <= 0) return 0;
    return std::min(imageSize, static_cast<std::size_t>(wanted));
}

TempImageWrite writeDataSetsTemp(const QString& folder, std::span<const std::uint8_t> image,
                                 std::int32_t ImageEndAddress, QString* error) {
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) return TempImageWrite::NoFolder;
    const auto length = static_cast<qsizetype>(dataSetsTempLength(image.size(), ImageEndAddress));
    // A write that fails anywhere (a full disk) leaves the old file as it was.
    const QString failure = win::writeWholeFile(
        dataSetsTempPath(folder), {QByteArrayView(reinterpret_cast<const char*>(image.data()), length)});
    if (failure.isEmpty()) return TempImageWrite::Written;
    if (error) *error = failure;
    return TempImageWrite::NotWritten;
}

}  // namespace qm764::meter
