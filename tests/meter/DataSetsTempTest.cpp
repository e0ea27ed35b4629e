#include "meter/DataSetsTemp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>
#include <numeric>
#include <ostream>
#include <vector>

namespace qm764::meter {
namespace {

struct LengthCase {
    std::size_t imageSize;
    std::int32_t endAddress;
    std::size_t length;
};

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

TEST(TempFolder, UserFolderOrTheProgramsOwnDataFolder) {
    EXPECT_EQ(dataSetsTempFolder("/home/ann/Documents/QM764/", "/home/ann/.local/share/QM764/"),
              "/home/ann/Documents/QM764/temp");
    EXPECT_EQ(dataSetsTempFolder("", "/home/ann/.local/share/QM764/"), "/home/ann/.local/share/QM764/temp");
    EXPECT_EQ(dataSetsTempPath("/home/ann/Documents/QM764/temp"),
              "/home/ann/Documents/QM764/temp/DataSetsTemp.tmp");
}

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
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TempWrite : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder = dir.path() + "/QM764/temp";
    QString path = dataSetsTempPath(folder);
};

TEST_F(TempWrite, MakesTheFolderAndReplacesALongerFileWhole) {
    const auto big = counting(4096, 0);
    ASSERT_EQ(writeDataSetsTemp(folder, big, 4095), TempImageWrite::Written);
    EXPECT_EQ(readAll(path), bytesOf(big, 4096));

    const auto small = counting(320, 7);
    ASSERT_EQ(writeDataSetsTemp(folder, small, 300), TempImageWrite::Written);
    EXPECT_EQ(readAll(path), bytesOf(small, 320));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"DataSetsTemp.tmp"}) << "no copy left behind";
}

TEST_F(TempWrite, AFileWhereTheFolderShouldBeIsReported) {
    QFile blocker(dir.path() + "/QM764");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(writeDataSetsTemp(folder, counting(256, 0), 255), TempImageWrite::NoFolder);
}

TEST_F(TempWrite, AFolderWhereTheFileShouldBeIsPassedOver) {
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(writeDataSetsTemp(folder, counting(256, 0), 255), TempImageWrite::NotWritten);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// A disk that fills up in the middle of the write, made by a file size limit on this process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(TempWrite, AWriteThatRunsOutOfSpaceKeepsTheOldFile) {
    const auto old = counting(4096, 3);
    ASSERT_EQ(writeDataSetsTemp(folder, old, 4095), TempImageWrite::Written);
    const auto full = counting(131072, 9);
    {
        FileSizeLimit limit(10000);
        EXPECT_EQ(writeDataSetsTemp(folder, full, 131071), TempImageWrite::NotWritten);
    }
    EXPECT_EQ(readAll(path), bytesOf(old, 4096));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"DataSetsTemp.tmp"});
}

}  // namespace
}  // namespace qm764::meter
