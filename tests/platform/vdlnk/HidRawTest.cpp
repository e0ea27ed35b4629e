#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/vdlnk/HidLink.h"

namespace qm764::vdlnk {
namespace {

// No hidraw node here: what matters is that neither a missing node nor a file that is none gives a
// descriptor, and that a missing node (a meter just unplugged) is not taken for a permission problem.
TEST(HidRaw, ANodeThatIsMissingOrNoHidrawGivesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string missing = dir.filePath("hidraw0").toStdString();
    const std::string plainFile = dir.filePath("hidraw1").toStdString();
    QFile file(QString::fromStdString(plainFile));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x06\x00\xFF", 3);
    file.close();

    EXPECT_EQ(hidraw::reportDescriptor(missing), std::nullopt);
    EXPECT_EQ(hidraw::reportDescriptor(plainFile), std::nullopt);
    EXPECT_FALSE(hidraw::accessDenied(missing));
    EXPECT_FALSE(hidraw::accessDenied(plainFile));
}

}  // namespace
}  // namespace qm764::vdlnk
