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

// A square icon on a transparent ground, drawn by draw(QPainter&) and saved as path.
template <typename Draw>
void writeIcon(const QString& path, Draw draw, int size) {
    QImage image = canvas(size, size, Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw(p);
    p.end();
    save(image, path);
}

}  // namespace qm764::tools::artwork
