// The program's start: the splash stands, on the screen, while the main window is built and first
// shown; the main window closes it once shown.
#pragma once

#include <memory>

#include "app/UMain.h"

namespace qm764::app {

// The names the desktop knows the program by: its settings' organisation and application, its
// version, and its menu entry (org.qm764.qm764.desktop), through which a Wayland desktop shows the
// program's icon and name for its windows.
void nameTheProgram(const QString& version);

std::unique_ptr<TfrmMain> startMainWindow(TMainEnvironment environment = {});

}  // namespace qm764::app
