// What a save must keep of the file the user has, whichever writer saves it: a table of the user's
// files (another owner, group and mode, also where the user could not give them to a new file;
// several names; links, one that points nowhere yet and one through a linked folder; a folder the
// user may not write; the longest name) and what each is after the save. Nothing the user did not
// make may be left beside it.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <vector>

#include "DroppedCapabilities.h"

namespace userfiles {

// Saves the writer's new content under path; returns the message the user is shown, empty on success.
using Writer = std::function<QString(const QString& path)>;

inline QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline void makeFile(const QString& path, const QByteArray& bytes, mode_t mode = 0644) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush());
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

inline struct stat statOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

inline void chownTo(const QString& path, uid_t uid, gid_t gid) {
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), uid, gid), 0);
}

inline QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Users that are not root and not this user: the owners of the files of another user.
constexpr uid_t kNobody = 65534;
constexpr uid_t kSomeone = 65533;

struct Case {
    const char* name;
    bool needsRoot;  // only root with CAP_CHOWN can give a file another owner
    bool asUser;     // the folder's and file's modes apply, to root too
    QString saved;   // the name saved to, in the case's folder
    std::function<void(const QDir&)> prepare;
    QStringList namesAfter;  // everything in the folder afterwards
    std::function<void(const QDir&, const QByteArray& fresh)> check;
    QString reason = {};  // the end of the message when the save is refused; empty: it succeeds
};

inline std::vector<Case> cases(const QByteArray& old) {
    const QString longest = QString(251, u'n') + ".dat";
    return {
        {"another owner, its group and mode",
         true,
         false,
         "kept.dat",
         [old](const QDir& d) {
             makeFile(d.filePath("kept.dat"), old, 0640);
             chownTo(d.filePath("kept.dat"), kNobody, kNobody);
         },
         {"kept.dat"},
         [](const QDir& d, const QByteArray& fresh) {
             const struct stat st = statOf(d.filePath("kept.dat"));
             EXPECT_EQ(contentOf(d.filePath("kept.dat")), fresh);
             EXPECT_EQ(st.st_uid, kNobody);
             EXPECT_EQ(st.st_gid, kNobody);
             EXPECT_EQ(st.st_mode & 07777, 0640u);
         }},
        {"several names",
         false,
         false,
         "a.dat",
         [old](const QDir& d) {
             makeFile(d.filePath("a.dat"), old);
             ASSERT_EQ(::link(QFile::encodeName(d.filePath("a.dat")).constData(),
                              QFile::encodeName(d.filePath("b.dat")).constData()),
                       0);
         },
         {"a.dat", "b.dat"},
         [](const QDir& d, const QByteArray& fresh) {
             EXPECT_EQ(contentOf(d.filePath("b.dat")), fresh);
             EXPECT_EQ(statOf(d.filePath("a.dat")).st_ino, statOf(d.filePath("b.dat")).st_ino);
         }},
        {"a link that points nowhere yet",
         false,
         false,
         "link.dat",
         [](const QDir& d) {
             ASSERT_EQ(::symlink("made.dat", QFile::encodeName(d.filePath("link.dat")).constData()), 0);
         },
         {"link.dat", "made.dat"},
         [](const QDir& d, const QByteArray& fresh) {
             EXPECT_TRUE(S_ISLNK(statOf(d.filePath("link.dat")).st_mode));
             EXPECT_EQ(contentOf(d.filePath("made.dat")), fresh);
         }},
        {"a link to a file",
         false,
         false,
         "link.dat",
         [old](const QDir& d) {
             makeFile(d.filePath("real.dat"), old, 0600);
             ASSERT_EQ(::symlink("real.dat", QFile::encodeName(d.filePath("link.dat")).constData()), 0);
         },
         {"link.dat", "real.dat"},
         [](const QDir& d, const QByteArray& fresh) {
             EXPECT_TRUE(S_ISLNK(statOf(d.filePath("link.dat")).st_mode));
             EXPECT_EQ(contentOf(d.filePath("real.dat")), fresh);
             EXPECT_EQ(statOf(d.filePath("real.dat")).st_mode & 07777, 0600u);
         }},
        // The system follows x to its folder before it goes up: the file is sub/f.dat, not f.dat.
        {"a link that goes up from a linked folder",
         false,
         false,
         "up.dat",
         [old](const QDir& d) {
             ASSERT_TRUE(d.mkpath("sub/deep"));
             makeFile(d.filePath("sub/f.dat"), old);
             ASSERT_EQ(::symlink("sub/deep", QFile::encodeName(d.filePath("x")).constData()), 0);
             ASSERT_EQ(::symlink("x/../f.dat", QFile::encodeName(d.filePath("up.dat")).constData()), 0);
         },
         {"sub", "up.dat", "x"},
         [](const QDir& d, const QByteArray& fresh) {
             EXPECT_TRUE(S_ISLNK(statOf(d.filePath("up.dat")).st_mode));
             EXPECT_EQ(contentOf(d.filePath("sub/f.dat")), fresh);
         }},
        {"a writable file in a folder the user may not write",
         false,
         true,
         "f.dat",
         [old](const QDir& d) {
             makeFile(d.filePath("f.dat"), old, 0666);
             ASSERT_EQ(::chmod(QFile::encodeName(d.path()).constData(), 0555), 0);
         },
         {"f.dat"},
         [](const QDir& d, const QByteArray& fresh) { EXPECT_EQ(contentOf(d.filePath("f.dat")), fresh); }},
        // A new file of the user's could not have them back: written in place.
        {"a file of a group the user is not in",
         true,
         true,
         "g.dat",
         [old](const QDir& d) {
             makeFile(d.filePath("g.dat"), old, 0640);
             chownTo(d.filePath("g.dat"), ::geteuid(), kNobody);
         },
         {"g.dat"},
         [](const QDir& d, const QByteArray& fresh) {
             const struct stat st = statOf(d.filePath("g.dat"));
             EXPECT_EQ(contentOf(d.filePath("g.dat")), fresh);
             EXPECT_EQ(st.st_gid, kNobody);
             EXPECT_EQ(st.st_mode & 07777, 0640u);
         }},
        {"another user's writable file",
         true,
         true,
         "w.dat",
         [old](const QDir& d) {
             makeFile(d.filePath("w.dat"), old, 0666);
             chownTo(d.filePath("w.dat"), kSomeone, kSomeone);
         },
         {"w.dat"},
         [](const QDir& d, const QByteArray& fresh) {
             const struct stat st = statOf(d.filePath("w.dat"));
             EXPECT_EQ(contentOf(d.filePath("w.dat")), fresh);
             EXPECT_EQ(st.st_uid, kSomeone);
             EXPECT_EQ(st.st_gid, kSomeone);
         }},
        // Only its owner or the folder's may replace a file in a sticky folder (/tmp): written in place.
        {"another user's writable file in a sticky folder",
         true,
         true,
         "s.dat",
         [old](const QDir& d) {
             makeFile(d.filePath("s.dat"), old, 0666);
             chownTo(d.filePath("s.dat"), kSomeone, kSomeone);
             ASSERT_EQ(::chmod(QFile::encodeName(d.path()).constData(), 01777), 0);
             chownTo(d.path(), kNobody, kNobody);
         },
         {"s.dat"},
         [](const QDir& d, const QByteArray& fresh) {
             EXPECT_EQ(contentOf(d.filePath("s.dat")), fresh);
             EXPECT_EQ(statOf(d.filePath("s.dat")).st_uid, kSomeone);
         }},
        {"the longest name",
         false,
         false,
         longest,
         [old, longest](const QDir& d) { makeFile(d.filePath(longest), old); },
         {longest},
         [longest](const QDir& d, const QByteArray& fresh) {
             EXPECT_EQ(contentOf(d.filePath(longest)), fresh);
         }},
        // As a plain save would leave it.
        {"a file the user made read-only",
         false,
         true,
         "ro.dat",
         [old](const QDir& d) { makeFile(d.filePath("ro.dat"), old, 0444); },
         {"ro.dat"},
         [old](const QDir& d, const QByteArray&) { EXPECT_EQ(contentOf(d.filePath("ro.dat")), old); },
         "Permission denied"},
    };
}

inline void expectUserFilesKept(const Writer& write, const QByteArray& fresh) {
    const QByteArray old = "old content of the user's file, longer than the new";
    for (const Case& c : cases(old)) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !hasCapability(CAP_CHOWN)) continue;  // no other owner can be set up
        QTemporaryDir top;
        const QDir dir(top.filePath("folder"));
        ASSERT_TRUE(QDir().mkdir(dir.path()));
        c.prepare(dir);
        if (testing::Test::HasFatalFailure()) return;
        QString message;
        {
            std::optional<DroppedCapabilities> user;
            if (c.asUser) user.emplace();
            message = write(dir.filePath(c.saved));
        }
        if (c.reason.isEmpty()) {
            EXPECT_EQ(message, QString());
        } else {
            EXPECT_TRUE(message.endsWith(c.reason)) << message.toStdString();
        }
        c.check(dir, fresh);
        EXPECT_EQ(namesIn(dir.path()), c.namesAfter);
        // Back to a folder the temporary folder's removal may empty.
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    }
}

}  // namespace userfiles
