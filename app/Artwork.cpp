#include "app/Artwork.h"

#include <QFile>
#include <QGuiApplication>

#include "app/JpegPicture.h"

namespace qm764::app {

namespace {

QString panelPath(PanelPicture picture) {
    switch (picture) {
        case PanelPicture::Body:
            return ":/panel/body.jpg";
        case PanelPicture::Point:
            return ":/panel/point.jpg";
        case PanelPicture::Colon:
            return ":/panel/colon.jpg";
        case PanelPicture::ColorBar:
            return ":/panel/colorbar.jpg";
        case PanelPicture::Battery:
            return ":/panel/battery.jpg";
        case PanelPicture::AutoOff:
            return ":/panel/autooff.jpg";
        case PanelPicture::Under:
            return ":/panel/under.jpg";
        case PanelPicture::Over:
            return ":/panel/over.jpg";
    }
    return {};
}

}  // namespace

QByteArray panelPictureData(PanelPicture picture) {
    QFile file(panelPath(picture));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QPixmap panelPicture(PanelPicture picture) {
    return QPixmap::fromImage(decodeJpeg(panelPictureData(picture)));
}

TLcdBitmaps loadLcdBitmaps() {
    // Where a screen has more device pixels than layout pixels (a scale factor above 1), the digits
    // come from their drawing at twice the density: doubled pixels would show as blocks.
    const bool dense = qGuiApp && qGuiApp->devicePixelRatio() > 1.0;
    const auto load = [dense](const QString& name) {
        if (dense) {
            QPixmap sharp(":/lcd/" + name + "@2x.png");
            if (!sharp.isNull()) {
                sharp.setDevicePixelRatio(2.0);
                return sharp;
            }
        }
        return QPixmap(":/lcd/" + name + ".png");
    };
    TLcdBitmaps bitmaps;
    for (int i = 0; i < 16; ++i) bitmaps[std::size_t(i)] = load(QString("LCD%1").arg(i));
    for (int i = 0; i < 10; ++i) bitmaps[std::size_t(kLcdSmallBase + i)] = load(QString("LCDS%1").arg(i));
    return bitmaps;
}

QCursor crossCursor() {
    return QCursor(QPixmap(":/icons/CROSS.png"), 0, 0);
}

QIcon programIcon() {
    // The larger sizes for a window manager that shows the icon large, or on a screen scaled by two.
    QIcon icon;
    for (const char* path :
         {":/icons/qm764.png", ":/icons/program/qm764-128.png", ":/icons/program/qm764-256.png"})
        icon.addPixmap(QPixmap(path));
    return icon;
}

QIcon toolIcon(const QString& name) {
    // Each picture is also drawn twice as large for screens scaled by two (the @2x file; its name gives
    // the pixmap that ratio). QIcon would look for it by itself only where the whole application is
    // scaled as the icon is made, not for a window on a second, scaled screen.
    QIcon icon;
    icon.addPixmap(QPixmap(":/icons/" + name + ".png"));
    const QPixmap large(":/icons/" + name + "@2x.png");
    if (!large.isNull()) icon.addPixmap(large);
    return icon;
}

}  // namespace qm764::app
