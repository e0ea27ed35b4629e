// A main window's surroundings for a benchmark: settings, documents and what the program writes in a
// temporary folder, no pauses, and the given link (none: the program-wide one).
#pragma once

#include <QTemporaryDir>

#include "app/UMain.h"

namespace qm764::bench {

inline TMainEnvironment quietEnvironment(const QTemporaryDir& dir, vdlnk::Link* link = nullptr) {
    TMainEnvironment env;
    env.settingsFile = dir.filePath("QM764.conf");
    env.documentsFolder = [&dir] { return dir.path(); };
    env.programFolder = dir.path();
    env.programDataFolder = dir.filePath("data");
    env.delay = [](unsigned) {};
    env.link = link;
    return env;
}

}  // namespace qm764::bench
