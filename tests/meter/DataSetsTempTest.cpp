/*
 * Checks the temporary copy of a downloaded memory image: how many bytes of the image it keeps,
 * which folder and file name it goes to, and how writing it behaves when the folder or file cannot
 * be made or the disk fills. The length and path helpers are pure functions checked against a
 * table. The write tests each start in a fresh temporary directory in which neither the QM764
 * folder nor its temp subfolder exists yet. The out-of-space cases hold a file size limit through
 * FileSizeLimit so that the write fails partway.
 */
#include "meter/DataSetsTemp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "FileSizeLimit.h"

#include <numeric>
#include <ostream>
#include <vector>

namespace qm764::meter {
namespace {

// One expected length for an image size and a header end address. The kept length is end + 257,
// held between 0 and imageSize; for example, 2000 bytes with end 1000 keep 1257.
struct LengthCase {
    std::size_t imageSize;
    std::int32_t endAddress;
    std::size_t length;
};

// Lets gtest name a failing case by its size and end instead of dumping its raw bytes.
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.imageSize << " bytes, end " << c.endAddress;
}

class TempLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(TempLength, IsEndPlus257AtMostTheImage) {
    const auto& c = GetParam();
    EXPECT_EQ(dataSetsTempLength(c.imageSize, c.endAddress), c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Images, TempLength,
    ::testing::Values(LengthCase{4096, 4095, 4096},        // a download: the whole image, not 4352
                      LengthCase{320, 300, 320},           //
                      LengthCase{131072, 200000, 131072},  //
                      LengthCase{131072, 100, 357},        // a whole memory read for a small end address
                      LengthCase{256, 255, 256},           // an empty memory
                      LengthCase{2000, 1000, 1257},        // a collection file longer than it uses
                      LengthCase{0, 4095, 0},              //
                      LengthCase{1000, -300, 0}));         // a damaged header cannot make it negative

// A non-empty user folder wins and an empty one falls back to the data folder; either way the
// folder gets a temp subfolder, and the file inside it is DataSetsTemp.tmp.
TEST(TempFolder, UserFolderOrTheProgramsOwnDataFolder) {
    EXPECT_EQ(dataSetsTempFolder("/home/ann/Documents/QM764/", "/home/ann/.local/share/QM764/"),
              "/home/ann/Documents/QM764/temp");
    EXPECT_EQ(dataSetsTempFolder("", "/home/ann/.local/share/QM764/"), "/home/ann/.local/share/QM764/temp");
    EXPECT_EQ(dataSetsTempPath("/home/ann/Documents/QM764/temp"),
              "/home/ann/Documents/QM764/temp/DataSetsTemp.tmp");
}

// Gives the bytes first, first + 1 and so on, wrapping past 255 because the elements are uint8_t,
// so counting(4096, 0) repeats 0 to 255 sixteen times.
std::vector<std::uint8_t> counting(std::size_t size, std::uint8_t first) {
    std::vector<std::uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

QByteArray bytesOf(const std::vector<std::uint8_t>& v, std::size_t n) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(n));
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a missing file fails any comparison
    // with real bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TempWrite : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Members initialise in declaration order, so dir exists before folder and path are built from
    // it.
    QString folder = dir.path() + "/QM764/temp";
    QString path = dataSetsTempPath(folder);
};

TEST_F(TempWrite, MakesTheFolderAndReplacesALongerFileWhole) {
    const auto big = counting(4096, 0);
    ASSERT_EQ(writeDataSetsTemp(folder, big, 4095), TempImageWrite::Written);
    EXPECT_EQ(readAll(path), bytesOf(big, 4096));

    const auto small = counting(320, 7);
    // The second image is shorter than the file already on disk. The whole file must then equal
    // the 320 new bytes, with no tail of the old 4096 left over.
    ASSERT_EQ(writeDataSetsTemp(folder, small, 300), TempImageWrite::Written);
    EXPECT_EQ(readAll(path), bytesOf(small, 320));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"DataSetsTemp.tmp"}) << "no copy left behind";
}

TEST_F(TempWrite, AFileWhereTheFolderShouldBeIsReported) {
    // A plain file named QM764 stands where the folder has to be made, so the write reports
    // NoFolder.
    QFile blocker(dir.path() + "/QM764");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(writeDataSetsTemp(folder, counting(256, 0), 255), TempImageWrite::NoFolder);
}

TEST_F(TempWrite, AFolderWhereTheFileShouldBeIsPassedOver) {
    // mkpath puts a directory at the file's own path. The write gives NotWritten and leaves that
    // directory as it was.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(writeDataSetsTemp(folder, counting(256, 0), 255), TempImageWrite::NotWritten);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(TempWrite, AWriteThatRunsOutOfSpaceKeepsTheOldFileAndSaysWhy) {
    const auto old = counting(4096, 3);
    const struct {
        const char* name;
        std::size_t size;
        rlim_t limit;
    } cases[] = {
        {"fails in a write", 131072, 10000},
        // Small enough to sit in the file's buffer: only the last flush meets the full disk.
        {"fails in the last flush", 8000, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first puts a known 4096-byte file in place, so the failing write must leave
        // exactly these bytes.
        ASSERT_EQ(writeDataSetsTemp(folder, old, 4095), TempImageWrite::Written);
        QString error;
        TempImageWrite written;
        {
            // The limit lives only inside this block, so the checks below and the next case's
            // setup write without it.
            FileSizeLimit limit(c.limit);
            written = writeDataSetsTemp(folder, counting(c.size, 9), std::int32_t(c.size - 1), &error);
        }
        EXPECT_EQ(written, TempImageWrite::NotWritten);
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_EQ(readAll(path), bytesOf(old, 4096));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"DataSetsTemp.tmp"});
    }
}

}  // namespace
}  // namespace qm764::meter
