#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

}  // namespace
