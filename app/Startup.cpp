/*
 * Names the program for Qt and the desktop, and builds and maximizes the main window with the
 * splash already showing.
 */
#include "app/Startup.h"

#include <QGuiApplication>
#include <QPointer>

#include "app/UAbout.h"

namespace qm764::app {

void nameTheProgram(const QString& version) {
    QCoreApplication::setOrganizationName("QM764");
    QCoreApplication::setApplicationName("QM764");
    QCoreApplication::setApplicationVersion(version);
    QGuiApplication::setDesktopFileName("org.qm764.qm764");
}

std::unique_ptr<TfrmMain> startMainWindow(TMainEnvironment environment) {
    // Returns only after waiting, up to its limit, for the splash to be painted, before the
    // blocking build below.
    QPointer<TfrmAbout> frmAbout = TfrmAbout::CreateSplash();
    auto frmMain = std::make_unique<TfrmMain>(std::move(environment));
    frmMain->setSplash(frmAbout);
    frmMain->showMaximized();
    return frmMain;
}

}  // namespace qm764::app
