// Any file opened as a data-set collection: read whole, end address from the header (bytes the file
// does not hold read as erased memory), parse, and the temporary image file by its length rule. The
// sanitizers watch that no byte beyond the file is read; the checks, that a refused image leaves the
// store and the temporary file alone and a kept one is copied exactly as long as the rule says.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "meter/CollectionFile.h"
#include "meter/DataSetsTemp.h"
#include "meter/MemoryImage.h"

namespace {

using namespace qm764::meter;

const QDateTime Now(QDate(2025, 7, 14), QTime(9, 41, 27, 250));

void check(bool ok) {
    if (!ok) __builtin_trap();
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString fileName = dir.filePath("input.rec");
    const QString folder = dir.filePath("temp");
    const QString temp = dataSetsTempPath(folder);
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile file(fileName);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(input) == input.size());
    }
    // What an earlier open left: a refused image must not replace it.
    const QByteArray earlierTemp("earlier image");
    {
        QFile::remove(temp);
        check(writeDataSetsTemp(folder,
                                std::span(reinterpret_cast<const std::uint8_t*>(earlierTemp.data()),
                                          std::size_t(earlierTemp.size())),
                                std::int32_t(earlierTemp.size())) == TempImageWrite::Written);
    }

    std::vector<std::uint8_t> image{1, 2, 3};
    if (!readCollectionFile(fileName, image)) {
        check(size == 0 && image.empty());
        return 0;
    }
    check(image.size() == std::min<std::size_t>(size, kMaxCollectionBytes) &&
          std::equal(image.begin(), image.end(), data));

    DataSetStore store;
    store.DataSetStarts = {45000.5};  // one set from before
    const DataSetStore before = store;
    std::int32_t end = -7;
    bool shown = false;
    DownloadSteps steps;
    steps.ParseMemoryImage = [&] { return ParseMemoryImage(image, end, Now, store); };
    steps.showFirstSet = [&] { shown = true; };
    steps.tempFolder = folder;
    const DownloadResult result = openCollectionImage(image, end, steps);

    // The end address: bytes 11 to 13, most significant first, 0xFF where the file ends before them.
    std::int32_t expectedEnd = 0;
    for (std::size_t i = 11; i < 14; ++i) expectedEnd = expectedEnd << 8 | (i < size ? data[i] : 0xFF);
    check(end == expectedEnd);
    check(result.folderError.isEmpty());
    check(image.empty());
    switch (result.code) {
        case prNoDataSets:
        case prTooManySets:
            check(store == before && !shown);
            check(contentOf(temp) == earlierTemp);
            break;
        case prOk:
        case prBadMarker:
        case prBeyondEnd:
        case prSetError: {
            check(shown);
            const std::size_t length = std::min<std::size_t>(size, std::size_t(end) + 257);
            check(dataSetsTempLength(size, end) == length);
            check(contentOf(temp) == input.left(qsizetype(length)));
            break;
        }
        default:
            check(false);
    }
    return 0;
}
