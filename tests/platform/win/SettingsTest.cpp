#include <gtest/gtest.h>

#include <QTemporaryDir>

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

}  // namespace
