#include "meter/CollectionFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <ostream>
#include <vector>

#include "meter/DataSetsTemp.h"
#include "meter/MemoryImage.h"

namespace qm764::meter {
namespace {

using Bytes = std::vector<std::uint8_t>;

const QDateTime Now(QDate(2026, 12, 13), QTime(12, 0, 0));

// A collection of one set of three samples at 60, 61 and 62 dB: 256 + 16 + 6 + 2 bytes, its last
// byte at 279, unless the header is told another end address.
Bytes oneSet(std::optional<int> statedEnd = {}) {
    Bytes b(256, 0x00);
    for (int v : {0xA5, 0x5A, 0x00, 0x26, 0x12, 0x13, 0x10, 0x00, 0x00, 0x00, 1, 0, 0, 3, 0x02, 0x00})
        b.push_back(std::uint8_t(v));
    for (int tenths : {600, 610, 620})
        b.push_back(std::uint8_t(tenths >> 8)), b.push_back(std::uint8_t(tenths));
    b.push_back(0x5A), b.push_back(0xA5);
    const int end = statedEnd.value_or(int(b.size()) - 1);
    b[0] = 0x04, b[31] = 0x05, b[10] = 1;
    b[11] = std::uint8_t(end >> 16), b[12] = std::uint8_t(end >> 8), b[13] = std::uint8_t(end);
    return b;
}

Bytes cut(Bytes b, std::size_t size, std::uint8_t fill = 0xFF) {
    b.resize(size, fill);
    return b;
}

struct EndCase {
    const char* name;
    Bytes image;
    std::int32_t end;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class EndAddress : public testing::TestWithParam<EndCase> {};

TEST_P(EndAddress, FromBytes11To13WithErasedMemoryBeyondTheFile) {
    EXPECT_EQ(imageEndAddress(GetParam().image), GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(Headers, EndAddress,
                         testing::Values(EndCase{"Whole", oneSet(0x012345), 0x012345},
                                         EndCase{"ThirteenBytes", cut(oneSet(0x012345), 13), 0x0123FF},
                                         EndCase{"ElevenBytes", Bytes(11, 0x00), 0xFFFFFF},
                                         EndCase{"Empty", Bytes{}, 0xFFFFFF}),
                         [](const testing::TestParamInfo<EndCase>& info) {
                             return std::string(info.param.name);
                         });

class CollectionOpen : public testing::Test {
protected:
    QTemporaryDir dir;
    DataSetStore store;
    std::vector<std::uint8_t> image{9, 9, 9};
    std::int32_t end = 0;
    int shown = 0;

    QString write(const Bytes& bytes) {
        const QString name = dir.filePath("sets.rec");
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return name;
    }
    DownloadResult open() {
        DownloadSteps steps;
        steps.ParseMemoryImage = [this] { return ParseMemoryImage(image, end, Now, store); };
        steps.showFirstSet = [this] { ++shown; };
        steps.tempFolder = dir.filePath("temp");
        return openCollectionImage(image, end, steps);
    }
    QByteArray temp() const {
        QFile file(dataSetsTempPath(dir.filePath("temp")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
};

TEST_F(CollectionOpen, AFileThatCannotBeOpenedLeavesTheImageAndAnEmptyOneEmptiesIt) {
    EXPECT_FALSE(readCollectionFile(dir.filePath("missing.rec"), image));
    EXPECT_EQ(image, (Bytes{9, 9, 9}));
    EXPECT_FALSE(readCollectionFile(write({}), image));
    EXPECT_TRUE(image.empty());
}

struct OpenCase {
    const char* name;
    Bytes file;
    int code;
    qsizetype tempLength;  // -1: not written
    int samples;
};

void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

class CollectionOpenCases : public CollectionOpen, public testing::WithParamInterface<OpenCase> {};

// A file is parsed only as far as its bytes go, and the temporary file never holds more than it.
TEST_P(CollectionOpenCases, ParsesAsFarAsTheBytesGo) {
    const OpenCase& c = GetParam();
    ASSERT_TRUE(readCollectionFile(write(c.file), image));
    const DownloadResult result = open();
    EXPECT_EQ(result.code, c.code);
    EXPECT_TRUE(result.folderError.isEmpty());
    EXPECT_TRUE(image.empty());
    const QByteArray bytes(reinterpret_cast<const char*>(c.file.data()), qsizetype(c.file.size()));
    EXPECT_EQ(temp(), c.tempLength < 0 ? QByteArray("<none>") : bytes.left(c.tempLength));
    EXPECT_EQ(shown, c.tempLength < 0 ? 0 : 1);
    EXPECT_EQ(int(store.SampleLevels.size()), c.samples);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CollectionOpenCases,
    testing::Values(
        // As this program saves it: the temporary file becomes a copy.
        OpenCase{"Saved", oneSet(), prOk, 280, 3},
        // Longer than it uses: the copy ends 257 bytes after the end address.
        OpenCase{"LongerThanItUses", cut(oneSet(), 680), prOk, 536, 3},
        // An end address beyond the file: the set is read from the bytes there are.
        OpenCase{"EndBeyondTheBytes", oneSet(0x0FFFFF), prOk, 280, 3},
        // Shorter than its header: where the count is missing, erased memory states 65535 sets, too
        // many, and nothing is written; where only its low byte is, 255 sets are looked for in vain.
        OpenCase{"NoSetCount", Bytes(9, 0x00), prTooManySets, -1, 0},
        OpenCase{"HalfASetCount", Bytes(10, 0x00), prBadMarker, 10, 0},
        OpenCase{"NoSets", Bytes(256, 0x00), prNoDataSets, -1, 0}),
    [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm764::meter
