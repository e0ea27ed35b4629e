// qm764-artwork RESOURCES_FOLDER: writes the panel pictures (JPEG), the LCD digit bitmaps, the
// CROSS cursor and the icons. Run with QT_QPA_PLATFORM=offscreen on a machine without a display.
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>

#include "Draw.h"

namespace qm764::tools::artwork {

bool save(const QImage& image, const QString& path) {
    QImageWriter writer(path);
    if (path.endsWith(".jpg")) writer.setQuality(95);
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

}  // namespace qm764::tools::artwork

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qm764-artwork RESOURCES_FOLDER\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (const char* sub : {"panel", "lcd", "icons"}) root.mkpath(sub);
    qm764::tools::artwork::writePanelPictures(root.filePath("panel"));
    qm764::tools::artwork::writeDigits(root.filePath("lcd"));
    qm764::tools::artwork::writeIcons(root.filePath("icons"));
    return 0;
}
