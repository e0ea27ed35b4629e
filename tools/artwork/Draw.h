// Shared helpers of the artwork generator.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

namespace qm764::tools::artwork {

// The LCD's glass and ink; the small display pictures are drawn on the same glass colour so their
// JPEG edges vanish on the body picture.
inline const QColor LcdGlass(0xB9, 0xC6, 0xA9);
inline const QColor LcdInk(0x1C, 0x22, 0x18);

// Panel coordinates are the window's; the body picture sits 3 pixels further left.
inline constexpr int kBodyOffsetX = 3;

inline QFont font(int pixels, bool bold = true, const QString& family = "DejaVu Sans") {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

inline QImage canvas(int w, int h, const QColor& fill) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// Seven segments a..g in bits 0..6, drawn inside box with the given stroke; slant leans the top right.
void drawSegments(QPainter& p, const QRectF& box, unsigned mask, qreal stroke, qreal slant,
                  const QColor& ink);

QImage bodyPicture();
void writePanelPictures(const QString& folder);
void writeDigits(const QString& folder);
void writeIcons(const QString& folder);
void writeGraphIcons(const QString& folder);

bool save(const QImage& image, const QString& path);

// The name Qt looks for the picture for screens scaled by `scale` under: "run.png" -> "run@2x.png".
inline QString atScale(const QString& path, int scale) {
    const qsizetype dot = path.lastIndexOf('.');
    return path.left(dot) + QString("@%1x").arg(scale) + path.mid(dot);
}

// A picture on a transparent ground, drawn by draw(QPainter&) on a grid of `size` and saved as path,
// and drawn again twice as large as path@2x, so a screen scaled by two shows it sharp, not blown up.
template <typename Draw>
void writePicture(const QString& path, Draw draw, QSize size) {
    for (const int scale : {1, 2}) {
        QImage image = canvas(size.width() * scale, size.height() * scale, Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(scale, scale);
        draw(p);
        p.end();
        save(image, scale == 1 ? path : atScale(path, scale));
    }
}

// A square icon: writePicture at size x size.
template <typename Draw>
void writeIcon(const QString& path, Draw draw, int size) {
    writePicture(path, draw, QSize(size, size));
}

}  // namespace qm764::tools::artwork
