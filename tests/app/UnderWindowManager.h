// The main() of a test program that needs a real X server with a window manager: the program wraps
// itself in xvfb-run, starts openbox there before it connects, as on a desktop, and runs its tests.
// Exits with 77 (ctest: skipped) when xvfb-run or openbox is missing or openbox frames no window.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/UMain.h"
#include "platform/vdlnk/Vdlnk.h"

namespace qm764::testing {

constexpr int kSkipped = 77;

// Lets events through until the condition holds or the limit has passed; the condition's last answer.
inline bool waitUntil(const std::function<bool()>& condition, int limitMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition() || elapsed.elapsed() > limitMs) loop.quit();
    });
    poll.start(20);
    if (!condition()) loop.exec();
    return condition();
}

// The program's start as main() makes it, with its settings and folders in a temporary folder and no
// meter: no help page opens, File > Exit ends nothing, the delays do not wait.
inline TMainEnvironment startEnvironment(const QTemporaryDir& dir, vdlnk::Link& link) {
    TMainEnvironment env;
    env.settingsFile = dir.filePath("QM764.conf");
    env.documentsFolder = [path = dir.filePath("Documents")] { return path; };
    env.programFolder = dir.filePath("program");
    env.programDataFolder = dir.filePath("data");
    env.openUrl = [](const QUrl&, const std::function<void()>&) {};
    env.quit = [] {};
    env.delay = [](unsigned) {};
    env.link = &link;
    return env;
}

// True once the window manager has put a frame around a window of ours. A window mapped while openbox
// is still starting up can be left unmapped for good (openbox drops its map request), so a probe that
// has no frame after a while is mapped again, waiting twice as long each time.
inline bool waitForWindowManager(int limitMs) {
    QWidget probe;
    probe.setWindowTitle("probe");
    probe.resize(120, 60);
    const auto framed = [&] {
        return probe.windowHandle() && probe.windowHandle()->frameMargins() != QMargins();
    };
    QElapsedTimer elapsed;
    elapsed.start();
    for (qint64 wait = 500; elapsed.elapsed() < limitMs; wait *= 2) {
        probe.show();
        if (waitUntil(framed, int(std::min(wait, limitMs - elapsed.elapsed())))) return true;
        probe.hide();
    }
    return false;
}

// Runs this program again under xvfb-run on the xcb platform, on a screen of the given size; returns
// only when that fails.
inline int wrapInXvfb(int argc, char** argv, const char* inside, const char* screen) {
    const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
    if (xvfbRun.isEmpty() || QStandardPaths::findExecutable("openbox").isEmpty()) {
        std::fprintf(stderr, "skipped: the test needs xvfb-run and openbox\n");
        return kSkipped;
    }
    qputenv(inside, "1");
    qputenv("QT_QPA_PLATFORM", "xcb");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {"xvfb-run", "-a", "-s", std::string("-screen 0 ") + screen, self};
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::vector<char*> pointers;
    for (std::string& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    const std::string program = xvfbRun.toStdString();
    execv(program.c_str(), pointers.data());
    std::perror("xvfb-run");
    return 1;
}

// Takes `--screen=WxHxD` out of the arguments: the screen to run on, or `fallback` without one. So one
// test program can be registered with ctest once for each screen size it is judged on.
inline std::string takeScreenArgument(int& argc, char** argv, const char* fallback) {
    const std::string option = "--screen=";
    std::string screen = fallback;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(option, 0) == 0)
            screen = arg.substr(option.size());
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return screen;
}

// The whole main(): `inside` names the environment variable that tells the wrapped run from the first;
// `screen` is the screen's size unless the arguments name another (takeScreenArgument).
inline int runUnderWindowManager(int argc, char** argv, const char* inside, const char* screen) {
    const std::string chosen = takeScreenArgument(argc, argv, screen);
    if (!qEnvironmentVariableIsSet(inside)) return wrapInXvfb(argc, argv, inside, chosen.c_str());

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

}  // namespace qm764::testing
