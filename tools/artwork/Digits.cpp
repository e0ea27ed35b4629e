// LCD digits: LCD0..LCD15 (39 x 70: 0-9, blank, dash, dash, L, E, r) and LCDS0..LCDS9 (13 x 22),
// drawn as slanted seven-segment figures on a transparent ground with faint unlit segments.
#include <QPainterPath>
#include <QPolygonF>
#include <array>

#include "Draw.h"

namespace qm764::tools::artwork {

namespace {

enum : unsigned { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32, G = 64 };

constexpr std::array<unsigned, 16> LargeMasks = {
    A | B | C | D | E | F,      // 0
    B | C,                      // 1
    A | B | G | E | D,          // 2
    A | B | G | C | D,          // 3
    F | G | B | C,              // 4
    A | F | G | C | D,          // 5
    A | F | G | E | D | C,      // 6
    A | B | C,                  // 7
    A | B | C | D | E | F | G,  // 8
    A | B | C | D | F | G,      // 9
    0,                          // blank
    G,                          // dash
    G,                          // dash
    F | E | D,                  // L
    A | F | G | E | D,          // E
    E | G,                      // r
};

QPolygonF horizontal(qreal x1, qreal x2, qreal y, qreal s) {
    return QPolygonF({{x1, y},
                      {x1 + s / 2, y - s / 2},
                      {x2 - s / 2, y - s / 2},
                      {x2, y},
                      {x2 - s / 2, y + s / 2},
                      {x1 + s / 2, y + s / 2}});
}

QPolygonF vertical(qreal x, qreal y1, qreal y2, qreal s) {
    return QPolygonF({{x, y1},
                      {x + s / 2, y1 + s / 2},
                      {x + s / 2, y2 - s / 2},
                      {x, y2},
                      {x - s / 2, y2 - s / 2},
                      {x - s / 2, y1 + s / 2}});
}

void writeSet(const QString& folder, const QString& prefix, int count, QSize size, const QRectF& box,
              qreal stroke, qreal slant) {
    // Each digit once as the layout's pixels and once at twice their density ("@2x"), drawn from the
    // same figure, so a screen at scale 2 shows sharp digits rather than doubled pixels.
    for (int i = 0; i < count; ++i) {
        const auto digit = [&](QPainter& p) {
            QColor ghost = LcdInk;
            ghost.setAlpha(22);
            drawSegments(p, box, A | B | C | D | E | F | G, stroke, slant, ghost);
            drawSegments(p, box, LargeMasks[std::size_t(i)], stroke, slant, LcdInk);
        };
        writePicture(folder + "/" + prefix + QString::number(i) + ".png", digit, size);
    }
}

}  // namespace

void drawSegments(QPainter& p, const QRectF& box, unsigned mask, qreal s, qreal slant, const QColor& ink) {
    const qreal gap = s * 0.18;
    const qreal left = box.left() + s / 2, right = box.right() - s / 2;
    const qreal top = box.top() + s / 2, bottom = box.bottom() - s / 2, mid = (top + bottom) / 2;
    std::array<QPolygonF, 7> segments = {
        horizontal(left + gap, right - gap, top, s),     // a
        vertical(right, top + gap, mid - gap, s),        // b
        vertical(right, mid + gap, bottom - gap, s),     // c
        horizontal(left + gap, right - gap, bottom, s),  // d
        vertical(left, mid + gap, bottom - gap, s),      // e
        vertical(left, top + gap, mid - gap, s),         // f
        horizontal(left + gap, right - gap, mid, s),     // g
    };
    QTransform lean;
    lean.translate(slant * box.bottom(), 0);
    lean.shear(-slant, 0);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (mask & (1u << i)) p.drawPolygon(lean.map(segments[i]));
    p.restore();
}

void writeDigits(const QString& folder) {
    writeSet(folder, "LCD", 16, {39, 70}, QRectF(2, 3, 30, 64), 6.5, 0.09);
    writeSet(folder, "LCDS", 10, {13, 22}, QRectF(1, 1.5, 9.5, 19), 2.4, 0.08);
}

}  // namespace qm764::tools::artwork
