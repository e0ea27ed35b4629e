// The program's start: the splash stands, on the screen, while the main window is built and first
// shown; the main window closes it once shown.
#pragma once

#include <memory>

#include "app/UMain.h"

namespace qm764::app {

std::unique_ptr<TfrmMain> startMainWindow(TMainEnvironment environment = {});

}  // namespace qm764::app
