#include "app/CommandLine.h"

namespace qm764::app {

QStringList fileArguments(const QStringList& arguments) {
    QStringList files;
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!options || !argument.startsWith(u'-') || argument == u"-") {
            files << argument;
        } else if (argument == u"--") {
            options = false;
        } else if (argument == u"--link") {
            ++i;  // the connection
        }
    }
    return files;
}

}  // namespace qm764::app
