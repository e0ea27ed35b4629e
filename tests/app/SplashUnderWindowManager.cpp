// The splash on a real X server with a window manager, the setting where a splash that is closed
// before the window manager has exposed it shows black. The program wraps itself in xvfb-run, starts
// openbox there, and grabs the splash's screen area at the moment the start-up work blocks.
// Exits with 77 (ctest: skipped) when xvfb-run or openbox is missing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <cstdlib>

#include "UnderWindowManager.h"
#include "app/NoLink.h"
#include "app/Startup.h"
#include "app/UAbout.h"

namespace {

constexpr const char* kInside = "QM764_SPLASH_TEST_INSIDE_XVFB";

int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Share of pixels that agree (within a small tolerance per channel) between two same-sized images.
double agreement(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 0.0;
    qint64 same = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) <= 8 && std::abs(qGreen(p) - qGreen(q)) <= 8 &&
                std::abs(qBlue(p) - qBlue(q)) <= 8)
                ++same;
        }
    return double(same) / double(a.width() * a.height());
}

TEST(SplashUnderWindowManager, IsOnTheScreenWhenTheStartUpWorkBlocks) {
    QTemporaryDir dir;
    qm764::app::UnavailableLink link;
    TMainEnvironment env = qm764::testing::startEnvironment(dir, link);
    QPointer<TfrmAbout> splash;
    QImage onScreen, ownPicture;
    env.delay = [&](unsigned) {
        // Like the real delay, this lets no events through: the screen shows what was drawn before.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* about = qobject_cast<TfrmAbout*>(w); about && about->isVisible()) splash = about;
        if (!splash) return;
        const QRect area(splash->mapToGlobal(QPoint(0, 0)), splash->size());
        onScreen = splash->screen()
                       ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                       .toImage()
                       .convertToFormat(QImage::Format_RGB32);
        ownPicture = splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };

    auto main = qm764::app::startMainWindow(env);
    ASSERT_TRUE(splash) << "no splash stood while the start-up work blocked";
    ASSERT_FALSE(onScreen.isNull());
    // For a look by eye: QM764_SPLASH_PICTURE=FILE.png keeps what the screen showed.
    if (const QString keep = qEnvironmentVariable("QM764_SPLASH_PICTURE"); !keep.isEmpty())
        onScreen.save(keep);
    const int colours = distinctColours(onScreen);
    const double same = agreement(onScreen, ownPicture);
    if (colours <= 2 || same < 0.9) {
        const QString saved = QDir::temp().filePath("qm764-splash-on-screen.png");
        onScreen.save(saved);
        ADD_FAILURE() << "the splash's screen area is not its picture (" << colours << " colours, "
                      << int(same * 100) << "% alike); saved as " << saved.toStdString();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());  // closed once the main window was shown
}

}  // namespace

int main(int argc, char** argv) {
    return qm764::testing::runUnderWindowManager(argc, argv, kInside, "1280x1024x24");
}
