#include "platform/win/WholeFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "FileSizeLimit.h"

namespace qm764::win {
namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(WholeFile, WritesThePartsInOrderOverAnOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("data.bin");
    ASSERT_EQ(writeWholeFile(path, {"old content that is longer"}), QString());
    ASSERT_EQ(writeWholeFile(path, {"head", "", "body"}), QString());
    EXPECT_EQ(contentOf(path), "headbody");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"data.bin"});
}

// A full disk, wherever it is met, keeps the old file whole and is said in a sentence that names the
// file; nothing is left beside it.
TEST(WholeFile, AFullDiskKeepsTheOldFileAndSaysWhy) {
    const QByteArray old(864, 'o');
    const struct {
        const char* name;
        qsizetype size;
        rlim_t limit;
    } cases[] = {
        {"in a write", 200000, 100000},
        // Held in the buffer until the last flush, which commit() alone does not check.
        {"in the last flush", 2000, 1000},
        {"with nothing written at all", 500, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("sets.rec");
        ASSERT_EQ(writeWholeFile(path, {old}), QString());
        const QByteArray fresh(c.size, 'n');
        QString error;
        {
            FileSizeLimit limit(c.limit);
            error = writeWholeFile(path, {fresh.first(10), fresh.sliced(10)});
        }
        EXPECT_TRUE(error.startsWith("Cannot write file \"" + path + "\". ")) << error.toStdString();
        EXPECT_TRUE(error.contains("too large")) << error.toStdString();
        EXPECT_EQ(contentOf(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"sets.rec"});
    }
}

// What cannot be made, and a name that is not a regular file, which a file of ours must never replace.
TEST(WholeFile, WhatCannotBeReplacedIsSaidAndStays) {
    QTemporaryDir dir;
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe.rec")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.rec"));
    const struct {
        const char* name;
        QString reason;
    } cases[] = {
        {"missing/x.ghf", "No such file or directory"},
        {"pipe.rec", "It is not a regular file."},
        {"folder.rec", "It is not a regular file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        const QFileInfo before(path);
        EXPECT_EQ(writeWholeFile(path, {"x"}), "Cannot create file \"" + path + "\". " + c.reason);
        const QFileInfo after(path);
        EXPECT_EQ(after.exists(), before.exists());
        EXPECT_FALSE(after.isFile());
    }
}

}  // namespace
}  // namespace qm764::win
