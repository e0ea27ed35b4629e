#include "meter/CollectionFile.h"

#include <QFile>

#include <algorithm>

#include "meter/DataSetsTemp.h"
#include "meter/MemoryImage.h"
#include "platform/win/ReadableFile.h"
#include "platform/win/WholeFile.h"

namespace qm764::meter {

std::int32_t imageEndAddress(std::span<const std::uint8_t> image) {
    std::int32_t address = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = std::size_t(TImageHeader::kEndAddress + i);
        address = address << 8 | (at < image.size() ? image[at] : 0xFF);
    }
    return address;
}

bool readCollectionFile(const QString& fileName, std::vector<std::uint8_t>& MemoryImage, QString* refusal) {
    QFile file(fileName);
    QString reason;
    switch (win::openForReading(file, &reason)) {
        case win::ReadOpen::Opened:
            break;
        case win::ReadOpen::NotAFile:
            if (refusal) *refusal = win::fileErrorText("open", fileName, reason);
            return false;
        case win::ReadOpen::Failed:
            return false;
    }
    MemoryImage.clear();
    // One read of the whole file (of what any image can use of it). Asked for more than a file holds,
    // the read would first make room for all of it.
    const qint64 wanted =
        file.isSequential() ? kMaxCollectionBytes : std::min(file.size(), kMaxCollectionBytes);
    const QByteArray bytes = file.read(wanted);
    MemoryImage.assign(bytes.begin(), bytes.end());
    return !MemoryImage.empty();
}

DownloadResult openCollectionImage(std::vector<std::uint8_t>& MemoryImage, std::int32_t& ImageEndAddress,
                                   const DownloadSteps& steps) {
    ImageEndAddress = imageEndAddress(MemoryImage);
    return keepParsedImage(MemoryImage, ImageEndAddress, steps);
}

}  // namespace qm764::meter
