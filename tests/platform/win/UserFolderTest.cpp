#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ScopedEnv.h"
#include "platform/win/UserFolder.h"

using namespace qm764::win;

namespace {

TEST(UserFolder, NoDocumentsFolderGivesEmpty) {
    EXPECT_EQ(userFolderFor(QString()), QString());
}

TEST(UserFolder, CreatesQM764UnderDocuments) {
    QTemporaryDir docs;
    const QString expected = docs.path() + "/QM764/";
    EXPECT_EQ(userFolderFor(docs.path()), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
    // A second start finds the folder already there.
    EXPECT_EQ(userFolderFor(docs.path() + "/"), expected);
}

TEST(UserFolder, MissingDocumentsFolderIsMadeWithIt) {
    QTemporaryDir home;
    const QString docs = home.path() + "/Documents";
    EXPECT_EQ(userFolderFor(docs), docs + "/QM764/");
}

TEST(UserFolder, FallsBackToDocumentsWhenQM764CannotBeMade) {
    QTemporaryDir docs;
    QFile blocker(docs.filePath("QM764"));  // a file of that name: no folder can be made
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(userFolderFor(docs.path()), docs.path() + "/");
}

TEST(UserFolder, EmptyUserFolderMeansTheProgramFolder) {
    EXPECT_EQ(userOrProgramFolder(QString(), "/opt/qm764"), "/opt/qm764/");
    EXPECT_EQ(userOrProgramFolder(QString(), "/opt/qm764/"), "/opt/qm764/");
    EXPECT_EQ(userOrProgramFolder("/home/u/Documents/QM764/", "/opt/qm764"), "/home/u/Documents/QM764/");
}

// What the program only reads lies beside it in a build tree (the help page is copied there) and in
// <prefix>/share/qm764/ once installed, whatever the prefix.
TEST(ProgramFolder, BuildTreeOrInstalledDataFolder) {
    QTemporaryDir root;
    const QString build = root.filePath("build/app");
    ASSERT_TRUE(QDir().mkpath(build));
    QFile page(build + "/QM764Help.htm");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    struct Case {
        QString programDir;
        QString expected;
    };
    const Case cases[] = {
        {build, build + "/"},
        {build + "/", build + "/"},
        {root.filePath("usr/bin"), root.filePath("usr/share/qm764/")},
        {root.filePath("opt/qm764/bin/"), root.filePath("opt/qm764/share/qm764/")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readOnlyFolderFor(c.programDir), c.expected) << c.programDir.toStdString();
}

// What the program writes goes to the user's data folder, never beside an installed program.
TEST(ProgramFolder, DataFolderIsQM764UnderTheDataHome) {
    QTemporaryDir dataHome;
    const ScopedEnv home("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    EXPECT_EQ(programDataFolder(), dataHome.path() + "/QM764/");
}

}  // namespace
