/*
 * Runs openForReading against one path of each kind made in a temporary folder. Each KindCase
 * builds its path and names the expected outcome. A regular file, or a link to one, must open and
 * read back "bytes". Every other kind must stay closed and give a reason, which is compared when
 * the case names one. fileErrorText is checked on its own for the sentence it builds.
 */
#include "platform/win/ReadableFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <functional>

#include "platform/win/WholeFile.h"

#include "StandbyPipe.h"

namespace qm764::win {
namespace {

struct KindCase {
    const char* name;
    // Called with the fixture's folder after the pipe exists, so a case can link to that pipe.
    std::function<QString(const QDir&)> make;  // the path to open
    ReadOpen expected;
    QString reason;  // empty: any
};

// Gives gtest the case name to print in failure output instead of the raw struct bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

// The content "bytes" is what the Opened branch reads back.
QString written(const QDir& dir, const QString& name) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bytes");
    return file.fileName();
}

// The link is always named "link", so each case can make only one.
QString link(const QDir& dir, const QString& target) {
    const QString path = dir.filePath("link");
    EXPECT_TRUE(QFile::link(target, path));
    return path;
}

// The address is zero-filled, and at most the buffer size minus one bytes are copied, so sun_path
// always keeps a terminating zero even for a long temporary path.
QString socketAt(const QDir& dir) {
    const QByteArray path = QFile::encodeName(dir.filePath("socket"));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(),
                std::min<std::size_t>(path.size(), sizeof address.sun_path - 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);  // the name stays
    return QString::fromUtf8(path);
}

// Members are built in declaration order: the folder must exist before dir takes its path, and dir
// must exist before the pipe is made inside it.
class ReadableFile : public ::testing::TestWithParam<KindCase> {
protected:
    QTemporaryDir temp;
    QDir dir{temp.path()};
    // Every case may name it; nothing ever writes to it.
    StandbyPipe pipe{dir.filePath("pipe")};
};

// Only a regular file is opened; anything else is refused before it is opened, and says what it is.
TEST_P(ReadableFile, OpensOnlyARegularFile) {
    ASSERT_TRUE(pipe.made());
    const KindCase& c = GetParam();
    QFile file(c.make(dir));
    // Preset so the Opened branch can show that a successful open leaves the reason alone.
    QString reason = "untouched";
    EXPECT_EQ(openForReading(file, &reason), c.expected);
    if (c.expected == ReadOpen::Opened) {
        EXPECT_EQ(reason, "untouched");
        EXPECT_EQ(file.readAll(), "bytes");
        // A regular file gives random access, which a pipe, socket or device would not.
        EXPECT_FALSE(file.isSequential());
    } else {
        EXPECT_FALSE(file.isOpen());
        EXPECT_FALSE(reason.isEmpty());
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(reason, c.reason);
        }
    }
}

// The fourth argument names each generated test after its case, as in
// Kinds/ReadableFile.OpensOnlyARegularFile/Socket.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReadableFile,
    ::testing::Values(
        KindCase{"RegularFile", [](const QDir& d) { return written(d, "file"); }, ReadOpen::Opened, {}},
        KindCase{
            "LinkToAFile", [](const QDir& d) { return link(d, written(d, "file")); }, ReadOpen::Opened, {}},
        KindCase{"Missing", [](const QDir& d) { return d.filePath("missing"); }, ReadOpen::Failed,
                 "No such file or directory"},
        KindCase{"Folder", [](const QDir& d) { return d.path(); }, ReadOpen::NotAFile,
                 "It is a folder, not a file."},
        KindCase{"NamedPipe", [](const QDir& d) { return d.filePath("pipe"); }, ReadOpen::NotAFile,
                 "It is a named pipe, not a file."},
        KindCase{"LinkToANamedPipe", [](const QDir& d) { return link(d, d.filePath("pipe")); },
                 ReadOpen::NotAFile, "It is a named pipe, not a file."},
        KindCase{"Socket", &socketAt, ReadOpen::NotAFile, "It is a socket, not a file."},
        KindCase{"Device", [](const QDir&) { return QStringLiteral("/dev/null"); }, ReadOpen::NotAFile,
                 "It is a device, not a file."}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// The message is the verb, the quoted path and then the reason, with the path's blank kept as it
// is.
TEST(ReadableFileText, NamesTheFileAndWhy) {
    EXPECT_EQ(fileErrorText("open", "/tmp/a b.rec", "It is a named pipe, not a file."),
              "Cannot open file \"/tmp/a b.rec\". It is a named pipe, not a file.");
}

}  // namespace
}  // namespace qm764::win
