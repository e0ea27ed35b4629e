#pragma once
// A page handed to the desktop's program for it. xdg-open starts as soon as it is there, and only
// later finds that no browser is set up; so its exit is watched, and the caller hears of a failure
// then instead of nothing happening at all.
#include <QString>
#include <QUrl>

#include <functional>

class QObject;
class QProcess;

namespace qm764::app {

// Opens `page` through `opener` (xdg-open from the path when empty). `failed` runs, at most once,
// when the opener cannot be started or exits with a failure while `owner` exists. Returns the opener's
// process, which deletes itself once it has ended (and outlives `owner` until then), or nullptr where
// none was started.
QProcess* openWithDesktop(const QUrl& page, QObject* owner, std::function<void()> failed,
                          const QString& opener = {});

}  // namespace qm764::app
