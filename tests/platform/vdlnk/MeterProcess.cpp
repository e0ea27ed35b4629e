/*
 * Starts the meter simulator as a child process and learns the port it listens on from the first
 * line it prints. port_ stays 0 when the tool fails to start or never prints that line, which
 * callers check before connecting; the destructor kills the process.
 */
#include "MeterProcess.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace qm764::vdlnk::test {

namespace {

// QProcess needs an application object; argc and argv are static because QCoreApplication requires
// them to stay valid for its lifetime.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "qm764-tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) static QCoreApplication app(argc, argv);
}

}  // namespace

MeterProcess::MeterProcess(const QStringList& options, std::uint16_t port)
    : process_(std::make_unique<QProcess>()) {
    ensureApplication();
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start(QStringLiteral(QM764_METER_SIM), QStringList{"--port", QString::number(port)} + options);
    // A tool that does not start leaves port_ at 0.
    if (!process_->waitForStarted(5000)) return;
    // The tool prints its one line once it listens; until then connecting would be refused.
    QByteArray line;
    while (!line.contains('\n') && process_->waitForReadyRead(5000)) line += process_->readAll();
    // With port 0 the captured number is the free port the tool picked.
    const auto match =
        QRegularExpression("listening on 127\\.0\\.0\\.1:(\\d+)").match(QString::fromUtf8(line));
    if (match.hasMatch()) port_ = static_cast<std::uint16_t>(match.captured(1).toUInt());
}

MeterProcess::~MeterProcess() {
    kill();
}

void MeterProcess::kill() {
    // Returns at once for a process never started or already ended, so an explicit kill followed
    // by the destructor's kill is harmless.
    if (process_->state() == QProcess::NotRunning) return;
    process_->kill();  // SIGKILL also ends a stopped process
    process_->waitForFinished(5000);
}

}  // namespace qm764::vdlnk::test
