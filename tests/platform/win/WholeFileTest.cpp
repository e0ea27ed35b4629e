#include "platform/win/WholeFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "FileSizeLimit.h"
#include "KilledChild.h"
#include "UserFileCases.h"
#include "platform/win/ReplacingFile.h"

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

// Whatever the user's file is, a save keeps it as the user has it. Where a filesystem has no unnamed
// files, the named temporary file and its record are gone after the save too.
TEST(WholeFile, KeepsWhatTheUsersFileWas) {
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named temporary files" : "unnamed temporary files");
        QTemporaryDir records;
        keepUnfinishedFileRecordsIn(records.path());
        useNamedTemporaryFiles(named);
        userfiles::expectUserFilesKept(
            [](const QString& path) {
                return writeWholeFile(path, {"new", " content"});
            },
            "new content");
        useNamedTemporaryFiles(false);
        keepUnfinishedFileRecordsIn({});
        EXPECT_EQ(userfiles::namesIn(records.path()), QStringList());
    }
}

// Written in place (a file with two names), the old content cannot be kept, but a full disk is said.
TEST(WholeFile, AFullDiskInPlaceIsSaid) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.rec");
    ASSERT_EQ(writeWholeFile(path, {"old"}), QString());
    ASSERT_EQ(
        ::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("b.rec")).constData()), 0);
    QString error;
    {
        FileSizeLimit limit(100);
        error = writeWholeFile(path, {QByteArray(1000, 'n')});
    }
    EXPECT_TRUE(error.startsWith("Cannot write file \"" + path + "\". ")) << error.toStdString();
    EXPECT_TRUE(error.contains("too large")) << error.toStdString();
}

// A save killed while its named temporary file is written (a filesystem without unnamed files) leaves
// that file; the next start removes it, but never one that a running save still holds, nor anything
// a record names that is no temporary file of ours.
TEST(UnfinishedFiles, AStartRemovesWhatAKilledSaveLeftAndNothingElse) {
    QTemporaryDir records, dir;
    const QString path = dir.filePath("sets.rec");
    ASSERT_EQ(writeWholeFile(path, {"old"}), QString());
    KilledChild save([&](const auto& standStill) {
        keepUnfinishedFileRecordsIn(records.path());
        useNamedTemporaryFiles(true);
        ReplacingFile file;
        if (file.open(path) && file.write(QByteArray(100000, 'n'))) standStill();
    });
    ASSERT_TRUE(save.reached());
    ASSERT_EQ(QDir(records.path()).entryList(QDir::Files).size(), 1);
    // A record that names a file of the user's.
    QFile forged(records.filePath("forged"));
    ASSERT_TRUE(forged.open(QIODevice::WriteOnly) && forged.write(QFile::encodeName(path)) > 0);
    forged.close();

    // Another copy of the program starts while the save runs: the save's file stays with its record;
    // the forged record goes, the user's file it names stays.
    removeUnfinishedFiles(records.path());
    EXPECT_EQ(userfiles::namesIn(dir.path()).size(), 2);
    EXPECT_EQ(QDir(records.path()).entryList(QDir::Files).size(), 1);

    ASSERT_TRUE(save.kill());
    removeUnfinishedFiles(records.path());
    EXPECT_EQ(userfiles::namesIn(dir.path()), QStringList{"sets.rec"});
    EXPECT_EQ(userfiles::contentOf(path), "old");
    EXPECT_EQ(userfiles::namesIn(records.path()), QStringList());
}

}  // namespace
}  // namespace qm764::win
