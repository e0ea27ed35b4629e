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
    // Not the owner's child: where no desktop session takes the page over, xdg-open waits until the
    // browser it started closes, and closing the window meanwhile must neither end it nor take that
    // end for a failure. The process deletes itself once it ends; with the owner gone, a failure has
    // nobody to tell.
    auto* process = new QProcess;
    // The browser may stay a child of xdg-open: it shares our output rather than filling a pipe
    // nobody reads.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    auto once = std::make_shared<std::function<void()>>(std::move(failed));
    const auto fail = [once] {
        if (*once) std::exchange(*once, nullptr)();
    };
    QObject::connect(process, &QProcess::errorOccurred, owner, [fail](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) fail();
    });
    QObject::connect(process, &QProcess::finished, owner, [fail](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0) fail();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start(program, {page.toString(QUrl::FullyEncoded)});
    return process;
}

}  // namespace qm764::app
