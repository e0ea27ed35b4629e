/*
 * Tests reading the version text from an executable's version block and parsing blocks directly.
 * Real files are used: the test program itself, which carries a block, and /bin/sh, which has
 * none. Damaged copies are made in temporary folders. A block built at compile time from two
 * entries then checks that queryVersionValue finds each key and rejects cut or corrupted bytes
 * without reading past them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/win/VersionBlock.h"
#include "platform/win/VersionResource.h"

using namespace qm764::win;

namespace {

// This test program links the product's version block, so its own file carries one.
const QString Self = "/proc/self/exe";

QByteArray readAll(const QString& path) {
    QFile f(path);
    // An unreadable path gives an empty array, which callers assert against before using it.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString writeTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    // The open result is not checked; any failure shows up later as a wrong expectation.
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

TEST(VersionResource, ReadsTheProgramsOwnFileVersion) {
    EXPECT_EQ(fileVersionText(Self), "4.6.0.0");
}

TEST(VersionResource, FilesWithoutAVersionBlockGiveEmptyText) {
    QTemporaryDir dir;
    const QByteArray self = readAll(Self);
    ASSERT_FALSE(self.isEmpty());
    // The cases are a path that does not exist, an empty file, a script, and the first 4096 bytes
    // of this program.
    const QString cases[] = {
        "/nonexistent/qm764", writeTemp(dir, "empty", {}), writeTemp(dir, "text", "#!/bin/sh\necho hello\n"),
        writeTemp(dir, "truncated", self.left(4096)),  // header fine, section table cut off
    };
    for (const auto& path : cases) EXPECT_EQ(fileVersionText(path), QString()) << path.toStdString();
}

TEST(VersionResource, AnElfFileWithoutTheSectionGivesEmptyText) {
    // Any system program is an ELF file without our section.
    ASSERT_TRUE(QFile::exists("/bin/sh"));
    EXPECT_FALSE(readVersionBlock("/bin/sh"));
    EXPECT_EQ(fileVersionText("/bin/sh"), QString());
}

TEST(VersionResource, ABlockWithoutFileVersionGivesEmptyText) {
    const QByteArray self = readAll(Self);
    const auto block = readVersionBlock(Self);
    ASSERT_TRUE(block);
    // Finding the block's exact bytes in the file lets a same-length patch replace it in place, so
    // every other offset stays valid.
    const auto at = self.indexOf(*block);
    ASSERT_GE(at, 0);
    QByteArray patched = *block;
    const auto key = patched.indexOf("FileVersion");
    ASSERT_GE(key, 0);
    // Index 10 of "FileVersion" is its last letter, so the key no longer matches while the block
    // keeps its length.
    patched[key + 10] = 'X';
    QTemporaryDir dir;
    // Copying first is needed because replace works in place and self is const.
    const QString path = writeTemp(dir, "patched", QByteArray(self).replace(at, patched.size(), patched));
    EXPECT_TRUE(readVersionBlock(path));
    EXPECT_EQ(fileVersionText(path), QString());
}

// The block's size comes from versionBlockSize at compile time and is used as the template
// argument that sizes the built array.
constexpr std::array TwoEntries{VersionEntry{"a", "one"}, VersionEntry{"bb", "two"}};
const auto Built = buildVersionBlock<versionBlockSize(TwoEntries)>(TwoEntries);

QByteArray builtBlock() {
    return QByteArray(reinterpret_cast<const char*>(Built.data()), qsizetype(Built.size()));
}

TEST(VersionBlock, QueriesFindEachValue) {
    EXPECT_EQ(*queryVersionValue(builtBlock(), "a"), "one");
    EXPECT_EQ(*queryVersionValue(builtBlock(), "bb"), "two");
    EXPECT_FALSE(queryVersionValue(builtBlock(), "c"));
}

TEST(VersionBlock, MalformedBlocksAreRejectedNotOverread) {
    struct Case {
        const char* what;
        QByteArray block;
    };
    // Each damaged copy changes one byte. Byte 0 is in the magic, and byte 8 is the first byte
    // after the eight-character magic.
    QByteArray badMagic = builtBlock();
    badMagic[0] = 'X';
    QByteArray longLength = builtBlock();
    longLength[8] = char(0xFF);
    QByteArray longKey = builtBlock();
    longKey[12] = char(0x40);  // first key length runs past the end
    const Case cases[] = {{"empty", {}},
                          {"magic only", "QM764VB1"},
                          {"bad magic", badMagic},
                          {"length past the end", longLength},
                          {"key past the end", longKey},
                          {"cut in a value", builtBlock().chopped(1)}};
    // Asking for "bb", the second entry, makes the parser walk past the first key and value, so
    // every damaged field is reached before an answer.
    for (const auto& c : cases) EXPECT_FALSE(queryVersionValue(c.block, "bb")) << c.what;
}

}  // namespace
