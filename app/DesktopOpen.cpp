#include "app/DesktopOpen.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace qm764::app {

QProcess* openWithDesktop(const QUrl& page, QObject* owner, std::function<void()> failed,
                          const QString& opener) {
    const QString program = opener.isEmpty() ? QStandardPaths::findExecutable("xdg-open") : opener;
    if (program.isEmpty()) {
        // No xdg-open: whatever else Qt knows of, answered at once.
        if (!QDesktopServices::openUrl(page)) failed();
        return nullptr;
    }
    auto* process = new QProcess(owner);
    // The browser may stay a child of xdg-open: it shares our output rather than filling a pipe
    // nobody reads.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    auto once = std::make_shared<std::function<void()>>(std::move(failed));
    const auto fail = [once] {
        if (*once) std::exchange(*once, nullptr)();
    };
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, fail](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart) return;
                         fail();
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, fail](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0) fail();
                         process->deleteLater();
                     });
    process->start(program, {page.toString(QUrl::FullyEncoded)});
    return process;
}

}  // namespace qm764::app
