// The program's command line: what it reads (link, files, Qt's own options), and the program itself
// answering --help, --version and a wrong option on a terminal without any display.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

#include "ScopedEnv.h"
#include "app/CommandLine.h"
#include "app/Startup.h"
#include "platform/vdlnk/SimLink.h"
#include "platform/vdlnk/Vdlnk.h"

using namespace qm764;
using Action = app::CommandLine::Action;

namespace {

struct RunCase {
    QStringList arguments;
    std::optional<QString> link;
    QStringList files;
};

}  // namespace

TEST(CommandLine, LinkAndFilesAreReadInTheirOrder) {
    const RunCase cases[] = {
        {{"qm764"}, std::nullopt, {}},
        {{"qm764", "a.ghf", "b.txt"}, std::nullopt, {"a.ghf", "b.txt"}},
        {{"qm764", "--simulate", "a.rec"}, "sim", {"a.rec"}},
        {{"qm764", "--link", "tcp:127.0.0.1:7640", "a.csv", "--link=sim", "b.GHF"},
         "sim",
         {"a.csv", "b.GHF"}},
        // The last link option wins, whichever form it takes.
        {{"qm764", "--simulate", "--link", "hid"}, "hid", {}},
        {{"qm764", "--link=hid:16c0:05df", "--simulate"}, "sim", {}},
        {{"qm764", "--", "--odd name.txt", "--simulate"}, std::nullopt, {"--odd name.txt", "--simulate"}},
        {{"qm764", "-"}, std::nullopt, {"-"}},
        // Qt's own options are left to the application object.
        {{"qm764", "-platform", "offscreen", "-reverse", "--style=fusion", "a.txt"}, std::nullopt, {"a.txt"}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const app::CommandLine line = app::parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, Action::Run) << line.text.toStdString();
        EXPECT_EQ(line.link, c.link);
        EXPECT_EQ(line.files, c.files);
    }
}

TEST(CommandLine, HelpAndWrongOptionsWinOverEverythingElse) {
    const struct {
        QStringList arguments;
        Action action;
        QString says;
    } cases[] = {
        {{"qm764", "--help"}, Action::Help, "--link <connection>"},
        {{"qm764", "a.txt", "-h", "--simulate"}, Action::Help, "[FILE...]"},
        {{"qm764", "--version"}, Action::Version, "qm764 "},
        {{"qm764", "-v"}, Action::Version, "qm764 "},
        {{"qm764", "--help-all"}, Action::Error, "Unknown option 'help-all'."},
        {{"qm764", "--simulat"}, Action::Error, "qm764: Unknown option 'simulat'.\nUsage: "},
        {{"qm764", "a.txt", "--link"}, Action::Error, "qm764: Missing value after '--link'.\nUsage: "},
        {{"qm764", "-x", "--help"}, Action::Error, "Unknown option 'x'."},
        // A link no backend takes would start a window that can never reach a meter.
        {{"qm764", "--link", "foo", "a.txt"},
         Action::Error,
         "qm764: no link backend for \"foo\"; the link is hid, hid:VVVV:PPPP, sim or tcp:HOST:PORT\nUsage: "},
        {{"qm764", "--link="}, Action::Error, "qm764: no link backend for \"\"; the link is hid, "},
        {{"qm764", "--simulate", "--link=hid:12345:1"}, Action::Error, "vendor and product ids are 1 to 4"},
        {{"qm764", "--link", "tcp:host:0", "--help"}, Action::Help, "--link <connection>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const app::CommandLine line = app::parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_TRUE(line.text.contains(c.says)) << line.text.toStdString();
        EXPECT_TRUE(line.files.isEmpty());
    }
    // Qt's options work but are not ours to explain.
    EXPECT_FALSE(app::parseCommandLine({"qm764", "--help"}).text.contains("platform"));
}

// The built program as a child, with no display to connect to: any window (or even a QApplication)
// would end it with Qt's "could not connect to display" instead of these answers.
TEST(CommandLine, ProgramAnswersWithoutADisplay) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) environment.remove(name);
    const struct {
        QStringList arguments;
        int exitCode;
        QString out;  // what standard output starts with
        QString err;  // what standard error starts with
    } cases[] = {
        {{"--help"}, 0, "Usage: ", ""},
        {{"--version"}, 0, "qm764 " QM764_VERSION "\n", ""},
        {{"--simulat", "a.txt"}, app::kUsageError, "", "qm764: Unknown option 'simulat'.\nUsage: "},
        {{"--link"}, app::kUsageError, "", "qm764: Missing value after '--link'.\nUsage: "},
        {{"--link", "foo"},
         app::kUsageError,
         "",
         "qm764: no link backend for \"foo\"; the link is hid, hid:VVVV:PPPP, sim or tcp:HOST:PORT\nUsage: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QM764_PROGRAM, c.arguments);
        ASSERT_TRUE(program.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.exitCode) << err.toStdString();
        EXPECT_TRUE(c.out.isEmpty() ? out.isEmpty() : out.startsWith(c.out)) << out.toStdString();
        EXPECT_TRUE(c.err.isEmpty() ? err.isEmpty() : err.startsWith(c.err)) << err.toStdString();
    }
}

// Without a link option the environment's is taken; one no backend takes leaves the program without a
// meter, which the window is told once (tests/app/ConnectionTest.cpp shows it there).
TEST(CommandLine, EnvironmentLinkThatNamesNoBackendIsToldToTheWindow) {
    {
        const ScopedEnv environment("QM764_LINK", "sim");
        EXPECT_NE(dynamic_cast<vdlnk::SimLink*>(app::createMeterLink({}).get()), nullptr);
    }
    const ScopedEnv environment("QM764_LINK", "foo");
    ::testing::internal::CaptureStderr();
    const auto link = app::createMeterLink({});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "qm764: QM764_LINK: no link backend for \"foo\"; the link is hid, hid:VVVV:PPPP, sim or "
              "tcp:HOST:PORT; running without a meter\n");
    EXPECT_NE(link->VdlnkOpen(vdlnk::MeterVendorId, vdlnk::MeterProductId), 0);
    const std::string trouble = link->takeTrouble();
    EXPECT_EQ(trouble.rfind(
                  "QM764_LINK=foo names no meter link: no link backend for \"foo\"; the link is hid, ", 0),
              0u)
        << trouble;
    EXPECT_EQ(link->takeTrouble(), "");
}

// A Wayland desktop finds the program's icon and name for its windows through the menu entry the
// program names: the one the package installs.
TEST(ProgramNames, TheDesktopEntryIsTheInstalledOne) {
    const QString organisation = QCoreApplication::organizationName(),
                  application = QCoreApplication::applicationName(),
                  version = QCoreApplication::applicationVersion(),
                  desktop = QGuiApplication::desktopFileName();
    app::nameTheProgram(QM764_VERSION);
    const QString entry = QGuiApplication::desktopFileName();
    // The test program's own names for the tests after this one.
    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);
    QCoreApplication::setApplicationVersion(version);
    QGuiApplication::setDesktopFileName(desktop);
    EXPECT_EQ(entry, "org.qm764.qm764");
    EXPECT_TRUE(QFileInfo::exists(QM764_RESOURCES "/../packaging/" + entry + ".desktop"));
}
