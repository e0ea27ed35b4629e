#include "meter/DataSetsTemp.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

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
                                 std::int32_t ImageEndAddress) {
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) return TempImageWrite::NoFolder;
    QSaveFile file(dataSetsTempPath(folder));
    if (!file.open(QIODevice::WriteOnly)) return TempImageWrite::NotWritten;
    const auto length = static_cast<qint64>(dataSetsTempLength(image.size(), ImageEndAddress));
    // A short write (a full disk) leaves the copy uncommitted, and the save file drops it.
    if (file.write(reinterpret_cast<const char*>(image.data()), length) != length) {
        return TempImageWrite::NotWritten;
    }
    return file.commit() ? TempImageWrite::Written : TempImageWrite::NotWritten;
}

}  // namespace qm764::meter
