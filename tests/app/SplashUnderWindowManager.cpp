// The splash on a real X server with a window manager, the setting where a splash that is closed
// before the window manager has exposed it shows black. The program wraps itself in xvfb-run, starts
// openbox there, and grabs the splash's screen area at the moment the start-up work blocks.
// Exits with 77 (ctest: skipped) when xvfb-run or openbox is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/NoLink.h"
#include "app/Startup.h"
#include "app/UAbout.h"

namespace {

constexpr const char* kInside = "QM764_SPLASH_TEST_INSIDE_XVFB";
constexpr int kSkipped = 77;

// Runs this program again under xvfb-run on the xcb platform; returns only when that fails.
int wrapInXvfb(int argc, char** argv) {
    const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
    if (xvfbRun.isEmpty() || QStandardPaths::findExecutable("openbox").isEmpty()) {
        std::fprintf(stderr, "skipped: the splash test needs xvfb-run and openbox\n");
        return kSkipped;
    }
    qputenv(kInside, "1");
    qputenv("QT_QPA_PLATFORM", "xcb");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", self};
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::vector<char*> pointers;
    for (std::string& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    const std::string program = xvfbRun.toStdString();
    execv(program.c_str(), pointers.data());
    std::perror("xvfb-run");
    return 1;
}

// True once the window manager has put a frame around a window of ours.
bool waitForWindowManager(int limitMs) {
    QWidget probe;
    probe.setWindowTitle("probe");
    probe.resize(120, 60);
    probe.show();
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (probe.windowHandle()->frameMargins() != QMargins() || elapsed.elapsed() > limitMs) loop.quit();
    });
    poll.start(20);
    loop.exec();
    return probe.windowHandle()->frameMargins() != QMargins();
}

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
    TMainEnvironment env;
    env.settingsFile = dir.filePath("QM764.conf");
    env.documentsFolder = [&] { return dir.filePath("Documents"); };
    env.programFolder = dir.filePath("program");
    env.programDataFolder = dir.filePath("data");
    env.openUrl = [](const QUrl&) { return true; };
    env.quit = [] {};
    env.link = &link;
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
    if (!qEnvironmentVariableIsSet(kInside)) return wrapInXvfb(argc, argv);

    // The window manager runs before the program connects, as on a desktop.
    QProcess openbox;
    openbox.setProgram("openbox");
    openbox.setArguments({"--sm-disable"});
    openbox.setStandardOutputFile(QProcess::nullDevice());
    openbox.setStandardErrorFile(QProcess::nullDevice());
    openbox.start();
    if (!openbox.waitForStarted(5000)) {
        std::fprintf(stderr, "openbox did not start\n");
        return 1;
    }
    int result = 1;
    {
        QApplication app(argc, argv);
        // On a loaded machine openbox can be slow to come up; without it there is nothing to judge.
        if (waitForWindowManager(30000)) {
            ::testing::InitGoogleTest(&argc, argv);
            result = RUN_ALL_TESTS();
        } else {
            std::fprintf(stderr, "skipped: openbox framed no window within 30 s\n");
            result = kSkipped;
        }
    }
    openbox.terminate();
    if (!openbox.waitForFinished(3000)) {
        openbox.kill();
        openbox.waitForFinished(1000);
    }
    return result;
}
