#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

#include "app/NoLink.h"
#include "platform/vdlnk/Vdlnk.h"

namespace qm764::app {

namespace {

// What QGuiApplication and QApplication take from the command line themselves. They are accepted here
// and left in the arguments for the application object; the help does not list them.
constexpr const char* kQtValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "qmljsdebugger"};
constexpr const char* kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

QString programName(const QStringList& arguments) {
    const QString name = QFileInfo(arguments.value(0)).fileName();
    return name.isEmpty() ? QString("qm764") : name;
}

QString usageLine(const QCommandLineParser& parser) {
    const QString help = parser.helpText();
    return help.left(help.indexOf(u'\n'));
}

// The message of a command line that cannot be run, for standard error.
QString usageError(const QStringList& arguments, const QString& what, const QCommandLineParser& parser) {
    return QString("%1: %2\n%3\nTry '%1 --help' for more information.\n")
        .arg(programName(arguments), what, usageLine(parser));
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's own options come with one dash ("-platform offscreen"); ours are read the same way.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        "The desktop companion of the QM764 sound level meter. Each FILE opens as File > Open opens it:\n"
        ".rec as a data-set collection, .ghf as a chart, .txt (TAB) and .csv (comma) as a table.");
    // Our own help and version options: Qt's would add --help-all, which only QCommandLineParser::process
    // answers, and that ends the process.
    const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
    const QCommandLineOption version({"v", "version"}, "Show the program's version and exit.");
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption({"simulate", "Talk to the simulated meter inside the program (as --link sim)."});
    parser.addOption(
        {"link",
         "The meter's link: hid (the default), hid:VVVV:PPPP, sim or tcp:HOST:PORT. Without it the "
         "program reads QM764_LINK from the environment.",
         "connection"});
    for (const char* name : kQtValueOptions) {
        QCommandLineOption option(name, {}, "value");
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtFlagOptions) {
        QCommandLineOption option(name);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument("FILE", "A chart (.ghf), collection (.rec) or table (.txt, .csv) to open.",
                                 "[FILE...]");

    CommandLine line;
    if (!parser.parse(arguments)) {
        line.action = CommandLine::Action::Error;
        line.text = usageError(arguments, parser.errorText(), parser);
        return line;
    }
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        line.text = parser.helpText();
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        line.text = QString("qm764 %1\n").arg(QCoreApplication::applicationVersion());
        return line;
    }
    // The link options in the order they were given: the last one chooses.
    const QStringList links = parser.values("link");
    qsizetype nextLink = 0;
    for (const QString& name : parser.optionNames()) {
        if (name == u"simulate")
            line.link = QString("sim");
        else if (name == u"link")
            line.link = links.value(nextLink++);
    }
    // A link no backend takes would start a window that can never reach a meter.
    std::string linkError;
    if (line.link && !vdlnk::checkConnection(line.link->toStdString(), &linkError)) {
        line.action = CommandLine::Action::Error;
        line.text = usageError(arguments, QString::fromStdString(linkError), parser);
        line.link.reset();
        return line;
    }
    line.files = parser.positionalArguments();
    return line;
}

std::unique_ptr<vdlnk::Link> createMeterLink(const CommandLine& line) {
    const std::string connection = line.link ? line.link->toStdString() : vdlnk::chooseConnection(0, nullptr);
    std::string error;
    if (auto link = vdlnk::createLink(connection, &error)) return link;
    const std::string source = line.link ? "--link" : "QM764_LINK";
    std::fprintf(stderr, "qm764: %s: %s; running without a meter\n", source.c_str(), error.c_str());
    return std::make_unique<UnavailableLink>(source + "=" + connection + " names no meter link: " + error +
                                             ".\n\nThe program runs without a meter. Give it one of those "
                                             "links and start it again.");
}

}  // namespace qm764::app
