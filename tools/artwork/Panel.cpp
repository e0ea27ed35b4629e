// The meter's body (186 x 470, shown at panel x = -3) and the small display pictures.
// Every position below is in panel coordinates and shifted into the body picture by BodyOffsetX.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "Draw.h"

namespace qm764::tools::artwork {

namespace {

// The display glass in panel coordinates; toBody places it in the body picture.
const QRectF Lcd(2, 10, 179, 242);  // the glass, panel coordinates

// Adds kBodyOffsetX to x only; panel and body share their y axis.
QRectF toBody(QRectF r) {
    return r.translated(kBodyOffsetX, 0);
}

void drawCase(QPainter& p) {
    // Starting at 0.5 puts the 1 px outline on pixel centres, and 185 x 469 keeps it inside the
    // 186 x 470 canvas.
    const QRectF outer(0.5, 0.5, 185, 469);
    // Runs across the width: dark edges, lighter bands at 8% and 92%, a middle tone at the centre,
    // so the sides read as rounded.
    QLinearGradient shell(0, 0, 186, 0);
    shell.setColorAt(0.0, QColor(0x2A, 0x2D, 0x32));
    shell.setColorAt(0.08, QColor(0x4B, 0x51, 0x59));
    shell.setColorAt(0.5, QColor(0x3E, 0x43, 0x4A));
    shell.setColorAt(0.92, QColor(0x4B, 0x51, 0x59));
    shell.setColorAt(1.0, QColor(0x24, 0x27, 0x2B));
    p.setPen(QPen(QColor(0x15, 0x17, 0x1A), 1));
    p.setBrush(shell);
    p.drawRoundedRect(outer, 14, 14);
    // A soft highlight along the upper rim, as moulded plastic catches the light.
    QLinearGradient sheen(0, 0, 0, 60);
    sheen.setColorAt(0, QColor(255, 255, 255, 40));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    // The strip is 68 px tall (469 - 1 - 400), and the sheen fades out by y = 60, so its lower
    // edge stays invisible.
    p.drawRoundedRect(outer.adjusted(2, 1, -2, -400), 12, 12);
}

void drawDisplay(QPainter& p) {
    const QRectF glass = toBody(Lcd);
    // Bezel: a dark frame with a bevel.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x16, 0x18, 0x1B));
    // The bezel reaches 3 px beyond the glass on every side; its radius of 7 against the glass's 4
    // keeps the ring even at the corners.
    p.drawRoundedRect(glass.adjusted(-3, -3, 3, 3), 7, 7);
    p.setBrush(LcdGlass);
    p.drawRoundedRect(glass, 4, 4);
    // Printed legends and scale marks of the display.
    p.setPen(QPen(LcdInk, 1));
    // The same 156 x 25 size as colorbar.jpg. The outline sits 1.5 px outside the bar area, so it
    // covers none of it.
    const QRectF bar = toBody(QRectF(12, 55, 156, 25));
    p.setBrush(Qt::NoBrush);
    p.drawRect(bar.adjusted(-1.5, -1.5, 1.5, 1.5));
    // Eleven ticks at tenths of the bar width, starting 2 px under the bar; ticks 0, 5 and 10 are
    // 6 px long and the rest 4 px.
    for (int i = 0; i <= 10; ++i) {
        const qreal x = bar.left() + i * bar.width() / 10.0;
        p.drawLine(QPointF(x, bar.bottom() + 2), QPointF(x, bar.bottom() + (i % 5 == 0 ? 6 : 4)));
    }
    p.setFont(font(9));
    p.drawText(toBody(QRectF(16, 95, 40, 14)), Qt::AlignLeft | Qt::AlignVCenter, "TIME");
}

// One rubber key with its caption printed on it.
void drawKey(QPainter& p, const QRectF& area, const QString& caption, const QColor& top, const QColor& bottom,
             const QColor& ink) {
    // Shrinking by 1 px on each side keeps the outlines of neighbouring keys apart.
    const QRectF key = toBody(area).adjusted(1, 1, -1, -1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    // The shadow is drawn first, so the face drawn next covers all of it but the offset edge.
    p.drawRoundedRect(key.translated(1.5, 2.5), 8, 8);  // shadow
    QLinearGradient face(key.topLeft(), key.bottomLeft());
    face.setColorAt(0, top);
    face.setColorAt(1, bottom);
    p.setBrush(face);
    p.setPen(QPen(QColor(0x20, 0x22, 0x25), 1));
    p.drawRoundedRect(key, 8, 8);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    // The 8 px inset matches the corner radius, so the highlight stays on the flat top edge.
    p.drawLine(key.topLeft() + QPointF(8, 1.5), key.topRight() + QPointF(-8, 1.5));
    p.setPen(ink);
    // The size follows caption length: FAST/SLOW (9 letters) gets 7, MAX/MIN (7) gets 8, and LEVEL
    // (5) or shorter gets 10.
    p.setFont(font(caption.size() > 7 ? 7 : caption.size() > 5 ? 8 : 10, true, "DejaVu Sans Condensed"));
    p.drawText(key, Qt::AlignCenter, caption);
}

void drawPowerSymbol(QPainter& p, const QRectF& area) {
    const QRectF key = toBody(area);
    const QPointF c = key.center() + QPointF(0, 1);
    p.setPen(QPen(QColor(0xF4, 0xF4, 0xF4), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt angles are in sixteenths of a degree: the arc starts at 120 degrees and runs 300, leaving
    // a 60 degree gap centred on the top.
    p.drawArc(QRectF(c.x() - 6, c.y() - 6, 12, 12), 120 * 16, 300 * 16);
    // The stem runs from 8 px above the centre to 1 px above it, through the gap in the arc.
    p.drawLine(QPointF(c.x(), c.y() - 8), QPointF(c.x(), c.y() - 1));
}

void drawKeypad(QPainter& p) {
    // Face plate behind the keys.
    const QRectF plate = toBody(QRectF(4, 276, 176, 178));
    QLinearGradient face(plate.topLeft(), plate.bottomLeft());
    face.setColorAt(0, QColor(0x5C, 0x63, 0x6C));
    face.setColorAt(1, QColor(0x48, 0x4E, 0x56));
    p.setPen(QPen(QColor(0x8C, 0x93, 0x9C), 1));
    p.setBrush(face);
    p.drawRoundedRect(plate, 10, 10);

    p.setPen(QColor(0xE8, 0xEA, 0xEC));
    p.setFont(font(12, true));
    // The model name and subtitle fill the band between the glass bottom (10 + 242 = 252) and the
    // plate top at 276.
    p.drawText(toBody(QRectF(0, 253, 180, 14)), Qt::AlignCenter, "QM764");
    p.setFont(font(6, false));
    p.setPen(QColor(0xC8, 0xCC, 0xD0));
    p.drawText(toBody(QRectF(0, 266, 180, 9)), Qt::AlignCenter, "SOUND LEVEL METER  \u00B7  DATA LOGGER");

    const QColor light(0xEC, 0xEC, 0xE8), shade(0xB4, 0xB6, 0xB4), ink(0x22, 0x25, 0x28);
    drawKey(p, {20, 290, 48, 25}, QString(), QColor(0xD9, 0x4A, 0x3C), QColor(0x9C, 0x2A, 0x20), Qt::white);
    // Drawn after the key on the same area, so the symbol lies on its face; the key itself gets an
    // empty caption.
    drawPowerSymbol(p, {20, 290, 48, 25});
    drawKey(p, {108, 289, 53, 31}, "A/C", light, shade, ink);
    drawKey(p, {17, 351, 48, 25}, "MAX/MIN", light, shade, ink);
    drawKey(p, {111, 348, 49, 31}, "FAST/SLOW", light, shade, ink);
    drawKey(p, {17, 407, 48, 30}, "REC", light, shade, QColor(0xC0, 0x1E, 0x1E));
    drawKey(p, {110, 407, 51, 34}, "LEVEL", light, shade, ink);

    // Small captions under the top row, as printed on the plate.
    p.setFont(font(7, false));
    p.setPen(QColor(0xD8, 0xDC, 0xE0));
    // Each caption takes the x and width of the key above it and starts just under it: POWER at
    // 317, under the key ending at 290 + 25 = 315.
    p.drawText(toBody(QRectF(20, 317, 48, 10)), Qt::AlignCenter, "POWER");
    p.drawText(toBody(QRectF(108, 322, 53, 10)), Qt::AlignCenter, "WEIGHTING");
    p.drawText(toBody(QRectF(17, 378, 48, 10)), Qt::AlignCenter, "HOLD");
    p.drawText(toBody(QRectF(111, 381, 49, 10)), Qt::AlignCenter, "RESPONSE");

    // Screw heads at the bottom corners.
    for (qreal x : {14.0, 172.0}) {
        // The gradient reaches radius 5 while the head has radius 4, so the darkest colour never
        // shows.
        QRadialGradient screw(QPointF(x, 458), 5);
        screw.setColorAt(0, QColor(0xA0, 0xA4, 0xA8));
        screw.setColorAt(1, QColor(0x30, 0x33, 0x37));
        p.setPen(Qt::NoPen);
        p.setBrush(screw);
        p.drawEllipse(QPointF(x, 458), 4, 4);
    }
    p.setPen(QColor(0x9A, 0xA0, 0xA6));
    p.setFont(font(7, false));
    p.drawText(QRectF(20, 452, 146, 12), Qt::AlignCenter, "IEC 61672  CLASS 2");
}

QImage textPicture(QSize size, const QString& text, int pixels) {
    // Text is centred on a glass-coloured canvas, the same glass and ink as the display, with
    // pixels passed on as the font size.
    QImage image = canvas(size.width(), size.height(), LcdGlass);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(LcdInk);
    p.setFont(font(pixels, true, "DejaVu Sans Condensed"));
    p.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

}  // namespace

QImage bodyPicture() {
    // The background colour shows only in the corners outside the rounded case; the case, display
    // and keypad are painted over one another in that order.
    QImage image = canvas(186, 470, QColor(0x3A, 0x3D, 0x42));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawCase(p);
    drawDisplay(p);
    drawKeypad(p);
    return image;
}

void writePanelPictures(const QString& folder) {
    save(bodyPicture(), folder + "/body.jpg");

    QImage point = canvas(9, 13, LcdGlass);
    {
        QPainter p(&point);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(LcdInk);
        p.drawRect(QRectF(1.5, 6.5, 6, 6));
    }
    save(point, folder + "/point.jpg");

    QImage colon = canvas(5, 22, LcdGlass);
    {
        QPainter p(&colon);
        p.setPen(Qt::NoPen);
        p.setBrush(LcdInk);
        p.drawRect(QRectF(1, 5, 3, 3));
        p.drawRect(QRectF(1, 14, 3, 3));
    }
    save(colon, folder + "/colon.jpg");

    // The level bar: narrow segments from green through yellow to red.
    QImage bar = canvas(156, 25, LcdGlass);
    {
        QPainter p(&bar);
        p.setPen(Qt::NoPen);
        // Segments are 3 px wide at a 4 px pitch. The test keeps the last one inside the width: x
        // runs 0 to 152, giving 39 segments.
        for (int x = 0; x + 3 <= 156; x += 4) {
            // t runs from 0 to 152 / 155 (about 0.98). That gives 22 green segments (x up to 84),
            // 9 yellow (88 to 120) and 8 red (124 on, where t reaches 0.8).
            const qreal t = x / 155.0;
            const QColor c = t < 0.55  ? QColor(0x2E, 0xA0, 0x3E)
                             : t < 0.8 ? QColor(0xE8, 0xC2, 0x1C)
                                       : QColor(0xD8, 0x30, 0x24);
            // Heights grow from 9 to about 22.8 px, and every segment stands on y = 24: at x = 0
            // it spans 15 to 24.
            const qreal height = 9 + 14 * t;
            p.setBrush(c);
            p.drawRect(QRectF(x, 24 - height, 3, height));
        }
    }
    save(bar, folder + "/colorbar.jpg");

    QImage battery = canvas(28, 14, LcdGlass);
    {
        QPainter p(&battery);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(LcdInk, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 2.5, 22, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(LcdInk);
        p.drawRect(QRectF(23.5, 5.5, 3, 4));
        // Three cells at a 6.5 px pitch start at 4, 10.5 and 17; the last ends at 21.5, inside the
        // outline that ends at 23.5.
        for (int i = 0; i < 3; ++i) p.drawRect(QRectF(4 + i * 6.5, 5, 4.5, 5));
    }
    save(battery, folder + "/battery.jpg");

    save(textPicture({24, 14}, "APO", 10), folder + "/autooff.jpg");
    save(textPicture({38, 14}, "UNDER", 10), folder + "/under.jpg");
    save(textPicture({32, 14}, "OVER", 10), folder + "/over.jpg");
}

}  // namespace qm764::tools::artwork
