#include "app/files/TabularTextFile.h"
#include "app/files/TextLines.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "FileSizeLimit.h"
#include "KilledChild.h"
#include "UserFileCases.h"

namespace qm764::files {
namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

std::vector<QStringList> readAll(const QByteArray& bytes, QChar separator) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadTabularTextFile(buffer, separator);
}

TEST(TabularTextFile, LinesEndInCrLfAndReachTheFileAsTheyAreWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("rows.csv");
    TabularTextFile file;
    ASSERT_TRUE(file.open(path));
    ASSERT_TRUE(file.writeLine(GridTextLine({"a", "b", "c", "", "", ""}, kComma)));
    // Still open: a cancelled or interrupted export keeps this line.
    EXPECT_EQ(contentOf(path), "a,b,c,,,,\r\n");
    ASSERT_TRUE(file.writeLine(QString::fromUtf8("é\t1")));
    file.close();
    EXPECT_EQ(contentOf(path), "a,b,c,,,,\r\n\xC3\xA9\t1\r\n");
}

TEST(TabularTextFile, AGridOfThreeRowsGivesSixCellsEachFollowedByTheSeparator) {
    QTemporaryDir dir;
    const QString path = dir.filePath("table.CSV");
    QStringList lines;
    for (int row = 1; row <= 3; ++row)
        lines << GridTextLine({QString::number(row), "12:00:00", "60.0", "", "", ""}, kComma);
    ASSERT_TRUE(writeTabularTextFile(path, lines));
    EXPECT_EQ(contentOf(path), "1,12:00:00,60.0,,,,\r\n2,12:00:00,60.0,,,,\r\n3,12:00:00,60.0,,,,\r\n");
}

TEST(TabularTextFile, NoLinesEmptyAnExistingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.txt");
    ASSERT_TRUE(writeTabularTextFile(path, {"old\tline"}));
    ASSERT_TRUE(writeTabularTextFile(path, {}));
    EXPECT_EQ(contentOf(path), QByteArray());
}

TEST(TabularTextFile, AFileThatCannotBeCreatedIsReported) {
    QTemporaryDir dir;
    TabularTextFile file;
    EXPECT_FALSE(file.open(dir.filePath("missing/folder/x.txt")));
    EXPECT_FALSE(file.writeLine("a\tb"));
}

// Only a regular file is written: opening a named pipe to write waits for a reader, for good if none
// comes. Another name for the pipe (a link) is refused too.
TEST(TabularTextFile, ANamedPipeIsRefusedAtOnce) {
    QTemporaryDir dir;
    const QByteArray pipePath = QFile::encodeName(dir.filePath("LEQ.txt"));
    ASSERT_EQ(mkfifo(pipePath.constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir.filePath("LEQ.txt"), dir.filePath("link.txt")));
    // A reader held open, so a writer that opens the pipe anyway fails the test instead of waiting.
    const int reader = ::open(pipePath.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    for (const char* name : {"LEQ.txt", "link.txt"}) {
        SCOPED_TRACE(name);
        TabularTextFile file;
        EXPECT_FALSE(file.open(dir.filePath(name)));
        EXPECT_FALSE(file.writeLine("a\tb"));
        EXPECT_FALSE(file.openReplacing(dir.filePath(name)));
    }
    ::close(reader);
}

// An export over a file the user has: the old file stays whole until the export ends, and then holds
// the new lines, cancelled exports too; nothing is left beside it.
TEST(TabularTextFile, AnExportReplacesTheOldFileOnlyWhenItEnds) {
    QTemporaryDir dir;
    const QString path = dir.filePath("points.txt");
    ASSERT_TRUE(writeTabularTextFile(path, {"old\tline"}));
    TabularTextFile file;
    ASSERT_TRUE(file.openReplacing(path));
    ASSERT_TRUE(file.writeLine("a\tb"));
    EXPECT_EQ(contentOf(path), "old\tline\r\n");
    ASSERT_TRUE(file.finish());
    EXPECT_EQ(contentOf(path), "a\tb\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"points.txt"});
}

// A disk that fills up, wherever in the export: the old file stays as it was and the reason is said.
TEST(TabularTextFile, AFullDiskLeavesTheOldFileAndSaysWhy) {
    const QStringList old{"old\tline"};
    const struct {
        const char* name;
        QStringList lines;
    } cases[] = {
        {"at the first line", {QString(300, 'x')}},
        {"after some lines", QStringList(100, "13/12/2026\t12:00:00\t61.3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("rows.csv");
        ASSERT_TRUE(writeTabularTextFile(path, old));
        QString error;
        bool written = true;
        {
            FileSizeLimit limit(200);
            written = writeTabularTextFile(path, c.lines, &error);
        }
        EXPECT_FALSE(written);
        EXPECT_TRUE(error.startsWith("Cannot write file \"" + path + "\". ")) << error.toStdString();
        // The system's reason, also for a write the disk cut short.
        EXPECT_TRUE(error.contains("too large")) << error.toStdString();
        EXPECT_EQ(contentOf(path), "old\tline\r\n");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"rows.csv"});
    }
}

// The program killed in the middle of an export: the user's file is as it was before.
TEST(TabularTextFile, AnExportKilledMidwayLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("long.txt");
    ASSERT_TRUE(writeTabularTextFile(path, {"good\tfile"}));
    KilledChild save([&](const auto& standStill) {
        TabularTextFile file;
        if (!file.openReplacing(path)) return;
        for (int k = 0; k < 1000; ++k) file.writeLine("13/12/2026\t12:00:00\t61.3");
        standStill();  // half way: the export is killed here
    });
    ASSERT_TRUE(save.reached());
    ASSERT_TRUE(save.kill());
    EXPECT_EQ(contentOf(path), "good\tfile\r\n");
    // Nor is anything left beside it.
    EXPECT_EQ(userfiles::namesIn(dir.path()), QStringList{"long.txt"});
}

TEST(TabularTextFile, AnExportKeepsWhatTheUsersFileWas) {
    userfiles::expectUserFilesKept(
        [](const QString& path) {
            QString error;
            writeTabularTextFile(path, {"new\tline"}, &error);
            return error;
        },
        "new\tline\r\n");
}

struct ReadCase {
    const char* name;
    QByteArray bytes;
    QChar separator;
    std::vector<QStringList> rows;
};

class ReadTabularTextFileTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadTabularTextFileTest, GivesTheRows) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(readAll(c.bytes, c.separator), c.rows);
}

const QByteArray k178(178, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTabularTextFileTest,
    testing::Values(
        // 179 characters are read whole and the next line too.
        ReadCase{"Line179",
                 "a\t" + QByteArray(177, 'x') + "\r\nb\tc\r\n",
                 kTab,
                 {{"a", QString(177, 'x')}, {"b", "c"}}},
        // 180 characters give the first 179 and end the reading.
        ReadCase{"Line180", "a\t" + QByteArray(178, 'x') + "\r\nb\tc\r\n", kTab, {{"a", QString(177, 'x')}}},
        // A very long line without any line feed is cut at 179 characters too.
        ReadCase{"LongLineWithoutLineEnd", "a\t" + QByteArray(100000, 'x'), kTab, {{"a", QString(177, 'x')}}},
        ReadCase{
            "EmptyThirdLineEndsTheReading", "1\ta\r\n2\tb\r\n\r\n4\td\r\n", kTab, {{"1", "a"}, {"2", "b"}}},
        ReadCase{"LineWithoutSeparatorEndsTheReading", "1\ta\r\nheader\r\n3\tc\r\n", kTab, {{"1", "a"}}},
        ReadCase{"TrailingSeparatorAddsNoField", "a\tb\t\r\n", kTab, {{"a", "b"}}},
        ReadCase{"AdjacentSeparatorsGiveAnEmptyField", "a\t\tb\r\n", kTab, {{"a", "", "b"}}},
        ReadCase{"LeadingSeparatorGivesAnEmptyFirstField", "\ta\r\n", kTab, {{"", "a"}}},
        ReadCase{"EightFieldsKeepSix", "1\t2\t3\t4\t5\t6\t7\t8\r\n", kTab, {{"1", "2", "3", "4", "5", "6"}}},
        ReadCase{"CommasInATxtFile", "a,b,c\r\nd,e,f\r\n", kTab, {}},
        ReadCase{"NeitherTrimmedNorUnquoted", " \"a,b\" ,c\r\n", kComma, {{" \"a", "b\" ", "c"}}},
        ReadCase{"LfAndCrLf", "a\tb\nc\td\r\ne\tf\n", kTab, {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
        ReadCase{"NoFinalLineEnd", "a\tb\r\nc\td", kTab, {{"a", "b"}, {"c", "d"}}},
        ReadCase{"EmptyFile", "", kTab, {}},
        // Bytes that are not valid in the encoding keep their line.
        ReadCase{"InvalidBytesTolerated", "a\xFF\tb\r\n", kTab, {{QString("a") + QChar(0xFFFD), "b"}}},
        // A character cut short by the line's end is replaced too, and takes nothing from the next.
        ReadCase{"IncompleteCharacterAtTheLineEnd",
                 "a\tb\xC3\r\n\xA9\tc",
                 kTab,
                 {{"a", QString("b") + QChar(0xFFFD)}, {QString(QChar(0xFFFD)), "c"}}},
        // 179 characters of two bytes each are still one whole line.
        ReadCase{"Line179WideCharacters",
                 "\xC3\xA9\t" + QByteArray(177, 'x').replace("x", "\xC3\xA9") + "\r\nb\tc",
                 kTab,
                 {{QString::fromUtf8("é"), QString(177, QChar(0xE9))}, {"b", "c"}}},
        // Characters beyond the basic plane, four bytes each: 179 are still one whole line, and 180
        // give the first 179, none of them cut in half.
        ReadCase{
            "Line179FourByteCharacters",
            "a\t" + QByteArray(177, 'x').replace("x", "\xF0\x9F\x8E\xB5") + "\r\nb\tc",
            kTab,
            {{"a", QString::fromUtf8(QByteArray(177, 'x').replace("x", "\xF0\x9F\x8E\xB5"))}, {"b", "c"}}},
        ReadCase{"Line180FourByteCharacters",
                 "a\t" + QByteArray(178, 'x').replace("x", "\xF0\x9F\x8E\xB5") + "\r\nb\tc",
                 kTab,
                 {{"a", QString::fromUtf8(QByteArray(177, 'x').replace("x", "\xF0\x9F\x8E\xB5"))}}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(TabularTextReader, StopsForGoodAndCanBeLeftBetweenRows) {
    QBuffer buffer;
    buffer.setData("1\ta\r\n2\tb\r\n3\tc\r\n");
    buffer.open(QIODevice::ReadOnly);
    TabularTextReader reader(buffer, kTab);
    ASSERT_EQ(reader.next(), QStringList({"1", "a"}));
    // The caller may stop here (Cancel): only one line has been taken from the device.
    EXPECT_EQ(buffer.pos(), 5);
    ASSERT_EQ(reader.next(), QStringList({"2", "b"}));
    ASSERT_EQ(reader.next(), QStringList({"3", "c"}));
    EXPECT_FALSE(reader.next().has_value());
    EXPECT_FALSE(reader.next().has_value());
}

// What the writers write, the reader gives back field for field, under the user's own formats.
class RoundTrip : public testing::TestWithParam<QLocale> {};

TEST_P(RoundTrip, WrittenLinesReadBackAsTheSameFields) {
    const QLocale locale = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("points.txt");
    const double start = double(QDate(1899, 12, 30).daysTo(QDate(2009, 3, 5))) + 0.5;
    QStringList lines;
    std::vector<QStringList> expected;
    for (int i = 0; i < 5; ++i) {
        const double x = start + i / 86400.0;
        const float y = 60.0f + 1.25f * float(i);
        lines << ChartTextLine(x, y, kTab, locale);
        expected.push_back(lines.back().split(kTab));
        ASSERT_EQ(expected.back().size(), 3);
    }
    const QStringList gridRow{"05/03/2009", "12:00:00", "61,5", "70.2", "", ""};
    lines << GridTextLine(gridRow, kTab);
    // Its empty last cells come back as empty fields: each is followed by a separator.
    expected.push_back(gridRow);
    ASSERT_TRUE(writeTabularTextFile(path, lines));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<QStringList> rows = ReadTabularTextFile(file, kTab);
    EXPECT_EQ(rows, expected);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0][2], locale.toString(60.0, 'f', 1));
}

INSTANTIATE_TEST_SUITE_P(Locales, RoundTrip,
                         testing::Values(QLocale::c(), QLocale(QLocale::German, QLocale::Germany)),
                         [](const testing::TestParamInfo<QLocale>& info) {
                             return info.param.decimalPoint() == "," ? std::string("CommaDecimal")
                                                                     : std::string("C");
                         });

}  // namespace
}  // namespace qm764::files
