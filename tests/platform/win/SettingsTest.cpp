#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ScopedEnv.h"
#include "StandbyPipe.h"
#include "platform/win/Settings.h"

using qm764::win::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file() const { return dir.filePath("QM764.conf"); }
};

TEST_F(SettingsStoreTest, MissingValuesReadAsEmpty) {
    SettingsStore store(file());
    EXPECT_FALSE(store.readDouble("RealTimeRate"));
    EXPECT_FALSE(store.readDouble("discard_float_error"));
}

TEST_F(SettingsStoreTest, DoublesSurviveAFreshStore) {
    {
        SettingsStore store(file());
        ASSERT_TRUE(store.writeDouble("RealTimeRate", 0.2));
        ASSERT_TRUE(store.writeDouble("discard_float_error", 0.0));
    }
    SettingsStore again(file());
    EXPECT_DOUBLE_EQ(*again.readDouble("RealTimeRate"), 0.2);
    EXPECT_DOUBLE_EQ(*again.readDouble("discard_float_error"), 0.0);
}

TEST_F(SettingsStoreTest, TextThatIsNotANumberReadsAsEmpty) {
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General]\nRealTimeRate=fast\ndiscard_float_error=1\n");
    f.close();
    SettingsStore store(file());
    EXPECT_FALSE(store.readDouble("RealTimeRate"));
    EXPECT_DOUBLE_EQ(*store.readDouble("discard_float_error"), 1.0);
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenSaysSo) {
    // A regular file where the store's folder should be.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore store(dir.filePath("blocked/QM764.conf"));
    EXPECT_FALSE(store.writeDouble("RealTimeRate", 1.0));
}

TEST_F(SettingsStoreTest, CreatingTheKeyMakesAnEmptyFileAndItsFolderOnce) {
    const QString nested = dir.filePath("config/QM764/QM764.conf");
    SettingsStore(nested, SettingsStore::Open::Existing).readDouble("RealTimeRate");
    EXPECT_FALSE(QFile::exists(nested));  // merely reading makes nothing

    SettingsStore created(nested, SettingsStore::Open::CreateKey);
    ASSERT_TRUE(QFile::exists(nested));
    EXPECT_EQ(QFile(nested).size(), 0);
    EXPECT_FALSE(created.readDouble("RealTimeRate"));

    // An existing store is opened as it is, values and all.
    ASSERT_TRUE(created.writeDouble("RealTimeRate", 5.0));
    EXPECT_EQ(*SettingsStore(nested, SettingsStore::Open::CreateKey).readDouble("RealTimeRate"), 5.0);
}

// A named pipe where the store should be is never opened: the program would wait on it for good before
// its first window. The store then has no values, and the pipe stays.
TEST_F(SettingsStoreTest, ANamedPipeInItsPlaceIsNeverOpened) {
    const StandbyPipe pipe(file());
    ASSERT_TRUE(pipe.made());
    for (const auto open : {SettingsStore::Open::Existing, SettingsStore::Open::CreateKey}) {
        const SettingsStore store(file(), open);
        EXPECT_FALSE(store.readDouble("RealTimeRate"));
        EXPECT_EQ(store.fileName(), file());
    }
    // Stops here otherwise: a write would put a file in the pipe's place, leaving its writer waiting.
    ASSERT_EQ(pipe.readersMet(), 0);
    EXPECT_FALSE(SettingsStore(file()).writeDouble("RealTimeRate", 1.0));
    EXPECT_TRUE(QFileInfo(file()).exists() && !QFileInfo(file()).isFile());
}

// The user's own store lies where the README says, under the XDG config folder.
class UserSettingsFile : public ::testing::Test {
protected:
    QTemporaryDir config;
    ScopedEnv configHome{"XDG_CONFIG_HOME", config.path().toLocal8Bit()};
};

TEST_F(UserSettingsFile, IsQM764ConfUnderTheConfigFolder) {
    const QString expected = config.filePath("QM764/QM764.conf");
    EXPECT_EQ(qm764::win::settingsFilePath(), expected);
    {
        SettingsStore store({}, SettingsStore::Open::CreateKey);
        EXPECT_EQ(store.fileName(), expected);
        EXPECT_TRUE(QFile::exists(expected));
        ASSERT_TRUE(store.writeDouble("discard_float_error", 0.0));
    }
    EXPECT_FALSE(QFile::exists(config.filePath("QM764/QM764.ini")));
    QFile file(expected);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("discard_float_error=0")) << expected.toStdString();
}

}  // namespace
