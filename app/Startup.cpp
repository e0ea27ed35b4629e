#include "app/Startup.h"

#include <QPointer>

#include "app/UAbout.h"

namespace qm764::app {

std::unique_ptr<TfrmMain> startMainWindow(TMainEnvironment environment) {
    QPointer<TfrmAbout> frmAbout = TfrmAbout::CreateSplash();
    auto frmMain = std::make_unique<TfrmMain>(std::move(environment));
    frmMain->setSplash(frmAbout);
    frmMain->showMaximized();
    return frmMain;
}

}  // namespace qm764::app
