// Tool-bar pictures, the panel's two glyphs, the program icon and the CROSS cursor.
#include <QDir>
#include <QPainterPath>

#include "Draw.h"

namespace qm764::tools::artwork {

namespace {

// This gives the same transparent image as canvas(w, h, Qt::transparent). It is used by the two
// pictures that are drawn once at a single size (programIcon and cursor) instead of through
// writePicture.
QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

const QColor Outline(0x2B, 0x30, 0x36);

// The lid is drawn after the body so it covers the body's lower part. Its right edge at 19.5 goes
// past the body's 17.5, which makes the folder look open.
void folder(QPainter& p) {
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(0xE8, 0xB9, 0x3A));
    p.drawRoundedRect(QRectF(2.5, 5.5, 15, 11), 1.5, 1.5);
    p.setBrush(QColor(0xF6, 0xD2, 0x6A));
    QPainterPath lid;
    lid.moveTo(4.5, 8.5);
    lid.lineTo(19.5, 8.5);
    lid.lineTo(16.5, 16.5);
    lid.lineTo(2.5, 16.5);
    lid.closeSubpath();
    p.drawPath(lid);
}

void disk(QPainter& p) {
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(0x3C, 0x6E, 0xB4));
    p.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 2.5, 9, 6));
    p.setBrush(QColor(0xC8, 0xD2, 0xDE));
    p.drawRect(QRectF(5.5, 11.5, 9, 6));
}

void printer(QPainter& p) {
    p.setPen(QPen(Outline, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 2.5, 9, 6));
    p.setBrush(QColor(0x8A, 0x92, 0x9C));
    p.drawRoundedRect(QRectF(2.5, 7.5, 15, 7), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 12.5, 9, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3C, 0xC0, 0x4C));
    p.drawEllipse(QPointF(15, 9.5), 1, 1);
}

void logger(QPainter& p) {
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(0x4A, 0x50, 0x58));
    // The small window uses the LCD glass colour, and the green lines below it form a downward
    // arrow.
    p.drawRoundedRect(QRectF(5.5, 1.5, 9, 17), 2, 2);
    p.setBrush(LcdGlass);
    p.drawRect(QRectF(7, 3.5, 6, 4));
    p.setPen(QPen(QColor(0x1E, 0x8C, 0x3C), 2));
    p.drawLine(QPointF(10, 9), QPointF(10, 16));
    p.drawLine(QPointF(7, 13), QPointF(10, 16.5));
    p.drawLine(QPointF(13, 13), QPointF(10, 16.5));
}

void tableToGraph(QPainter& p) {
    p.setPen(QPen(Outline, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 2.5, 15, 15));
    p.setPen(QPen(QColor(0x9A, 0xA2, 0xAC), 1));
    for (qreal y : {6.5, 10.5, 14.5}) p.drawLine(QPointF(3, y), QPointF(17, y));
    p.setPen(QPen(QColor(0xD0, 0x30, 0x28), 1.6));
    p.drawPolyline(QPolygonF({{4, 15}, {8, 9}, {11, 12}, {16, 4}}));
}

void run(QPainter& p) {
    p.setPen(QPen(QColor(0x1A, 0x6A, 0x2A), 1));
    p.setBrush(QColor(0x34, 0xB0, 0x4C));
    p.drawPolygon(QPolygonF({{5, 3}, {17, 10}, {5, 17}}));
}

void stop(QPainter& p) {
    p.setPen(QPen(QColor(0x80, 0x18, 0x14), 1));
    p.setBrush(QColor(0xD8, 0x34, 0x2C));
    p.drawRoundedRect(QRectF(4.5, 4.5, 11, 11), 1.5, 1.5);
}

void help(QPainter& p) {
    p.setPen(QPen(QColor(0x1C, 0x4C, 0x94), 1));
    p.setBrush(QColor(0x3C, 0x7C, 0xD4));
    p.drawEllipse(QRectF(2.5, 2.5, 15, 15));
    p.setPen(Qt::white);
    p.setFont(font(12));
    p.drawText(QRectF(2, 2, 16, 16), Qt::AlignCenter, "?");
}

// Toolbar icons are 20 x 20, and writePicture also writes a 40 x 40 "@2x" copy.
template <typename Draw>
void icon(const QString& path, Draw draw) {
    writeIcon(path, draw, 20);
}

// Drawn on a 64 by 64 grid and scaled to the size, so the larger icons are the same picture.
void programIcon(const QString& path, int size) {
    // Everything below uses the 64-unit grid. At size 128 the scale is 2, so the body rectangle
    // QRectF(14, 2, 36, 60) covers pixels 28 to 100 across.
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(QPen(QColor(0x15, 0x17, 0x1A), 1.5));
    QLinearGradient shell(0, 0, 64, 0);
    shell.setColorAt(0, QColor(0x2A, 0x2D, 0x32));
    shell.setColorAt(0.5, QColor(0x50, 0x56, 0x5E));
    shell.setColorAt(1, QColor(0x2A, 0x2D, 0x32));
    p.setBrush(shell);
    p.drawRoundedRect(QRectF(14, 2, 36, 60), 7, 7);
    p.setBrush(QColor(0x9A, 0xA0, 0xA6));
    // The ellipse starts at y -2, so the image edge cuts off its top and only its lower part shows
    // above the body.
    p.drawEllipse(QRectF(24, -2, 16, 10));  // microphone
    p.setPen(Qt::NoPen);
    p.setBrush(LcdGlass);
    p.drawRoundedRect(QRectF(18, 12, 28, 20), 2, 2);
    // Bits 1 and 2 are segments b and c, so the left figure is a 1. The mask 0x7F lights all seven
    // segments, so the right figure is an 8.
    drawSegments(p, QRectF(21, 15, 9, 14), 0x06, 2.2, 0.08, LcdInk);
    drawSegments(p, QRectF(33, 15, 9, 14), 0x7F, 2.2, 0.08, LcdInk);
    p.setBrush(QColor(0xE0, 0xE0, 0xDC));
    // This lays out a 2 x 2 block of keys: columns at x 19 and 33, rows at y 38 and 48, each key
    // 12 x 7.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) p.drawRoundedRect(QRectF(19 + c * 14, 38 + r * 10, 12, 7), 2, 2);
    p.end();
    // Only the given path is written, with no "@2x" twin. The larger sizes come from separate
    // calls in writeIcons.
    save(image, path);
}

void cursor(const QString& path) {
    // An X about 22 pixels across, centred 15 pixels right of and below the hot spot, which is the
    // top-left pixel: a cross annotation lands where the X's arms meet. Black on a white rim, no
    // shades, so it reads on any chart.
    QImage image = blank(32, 32);
    QPainter p(&image);
    // The white 3-pixel pass goes first and the black 1-pixel pass goes on top. Reversing the
    // order would cover the black with white.
    for (const auto& [pen, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
        p.setPen(QPen(pen, width, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(4, 4, 26, 26);
        p.drawLine(26, 4, 4, 26);
    }
    p.end();
    save(image, path);
}

}  // namespace

void writeIcons(const QString& dir) {
    icon(dir + "/open.png", folder);
    icon(dir + "/save.png", disk);
    icon(dir + "/print.png", printer);
    icon(dir + "/datalogger.png", logger);
    icon(dir + "/tograph.png", tableToGraph);
    icon(dir + "/run.png", run);
    icon(dir + "/stop.png", stop);
    icon(dir + "/help.png", help);
    programIcon(dir + "/qm764.png", 64);
    // The icon's larger sizes, for docks, software centres and the window manager on a scaled screen.
    QDir(dir).mkpath("program");
    for (const int size : {128, 256})
        programIcon(QString("%1/program/qm764-%2.png").arg(dir).arg(size), size);
    cursor(dir + "/CROSS.png");
    writeGraphIcons(dir);
    // The panel's own minimise and close glyphs, 16 x 14.
    writePicture(
        dir + "/minimise.png",
        [](QPainter& p) {
            // writePicture turns antialiasing on, and this turns it off. A 2-pixel pen centred on
            // y 10 then fills exactly rows 9 and 10, or 18 to 21 at scale 2, with no blurred
            // edges.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(QColor(0xE0, 0xE4, 0xE8), 2));
            p.drawLine(4, 10, 12, 10);
        },
        QSize(16, 14));
    writePicture(
        dir + "/close.png",
        [](QPainter& p) {
            // Antialiasing stays on here because the strokes are diagonal. The half-pixel end
            // points keep the X centred in the 16 x 14 grid.
            p.setPen(QPen(QColor(0xE0, 0xE4, 0xE8), 2));
            p.drawLine(QPointF(4.5, 3.5), QPointF(11.5, 10.5));
            p.drawLine(QPointF(11.5, 3.5), QPointF(4.5, 10.5));
        },
        QSize(16, 14));
}

}  // namespace qm764::tools::artwork
