/*
 * Writes whole files through a ReplacingFile that is opened, given each part in order and then
 * committed. It also builds the sentence shown to the user when a step fails, for example "Cannot
 * write file "/a/b.txt". Disk full.".
 */
#include "platform/win/WholeFile.h"

#include <QDir>
#include <QFileInfo>

#include "platform/win/ReplacingFile.h"

namespace qm764::win {

QString fileErrorText(const char* verb, const QString& fileName, const QString& reason) {
    return QStringLiteral("Cannot %1 file \"%2\". %3")
        .arg(QLatin1String(verb), QDir::toNativeSeparators(fileName), reason);
}

bool isReplaceableFile(const QString& fileName) {
    const QFileInfo info(fileName);
    return !info.exists() || info.isFile();
}

QString writeWholeFile(const QString& fileName, std::initializer_list<QByteArrayView> parts) {
    ReplacingFile file;
    if (!file.open(fileName)) return fileErrorText("create", fileName, file.errorString());
    for (QByteArrayView part : parts) {
        if (!file.write(part)) {
            // The reason is kept before cancel(), so the sentence reports the failed write.
            const QString reason = file.errorString();
            file.cancel();
            return fileErrorText("write", fileName, reason);
        }
    }
    if (!file.commit()) return fileErrorText("write", fileName, file.errorString());
    return {};
}

}  // namespace qm764::win
