// The graph window's tool-bar pictures, 16 x 16.
#include <QPainterPath>

#include "Draw.h"

namespace qm764::tools::artwork {

namespace {

// Ink and Paper are shared by several icons. CursorBlue and CursorRed mark the two cursor lines in
// cursorStatistic and reappear in colorView, eraseAnnotation and elsewhere.
const QColor Ink(0x2B, 0x30, 0x36);
const QColor Paper(0xFA, 0xFA, 0xF6);
const QColor CursorBlue(0x1E, 0x50, 0xC8);
const QColor CursorRed(0xD0, 0x28, 0x20);

// A small chart: frame, paper and a level line.
void chartPaper(QPainter& p) {
    // The half-pixel corner makes the 1-pixel pen fall on whole pixels at scale 1. The frame runs
    // from 1.5 to 14.5, so it fills pixel columns and rows 1 through 14 of the 16-pixel grid,
    // leaving a one-pixel margin.
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
}

void levelLine(QPainter& p, const QColor& color) {
    p.setPen(QPen(color, 1.4));
    p.setBrush(Qt::NoBrush);
    // The points stay between x 3 and 13, inside the frame drawn by chartPaper, so the line never
    // touches the border.
    p.drawPolyline(QPolygonF({{3, 11}, {5.5, 7}, {8, 9}, {10.5, 4.5}, {13, 6.5}}));
}

void graphStatistic(QPainter& p) {
    // Three rows of figures above a level line.
    chartPaper(p);
    p.setPen(QPen(QColor(0x6A, 0x72, 0x7C), 1));
    for (qreal y : {4.5, 7.0}) p.drawLine(QPointF(3.5, y), QPointF(12.5, y));
    p.setPen(QPen(QColor(0x1E, 0x8C, 0x3C), 1.4));
    p.drawPolyline(QPolygonF({{3, 12.5}, {6, 10}, {9, 11.5}, {13, 9}}));
}

void cursorStatistic(QPainter& p) {
    chartPaper(p);
    levelLine(p, QColor(0x6A, 0x72, 0x7C));
    // Both cursors run from 2.5 to 13.5, just inside the frame. They sit at x 5.5 and 10.5 so they
    // bracket the middle of the level line drawn beneath them.
    p.setPen(QPen(CursorBlue, 1.6));
    p.drawLine(QPointF(5.5, 2.5), QPointF(5.5, 13.5));
    p.setPen(QPen(CursorRed, 1.6));
    p.drawLine(QPointF(10.5, 2.5), QPointF(10.5, 13.5));
}

void normalCursor(QPainter& p) {
    QPainterPath arrow;
    arrow.moveTo(4, 1.5);
    arrow.lineTo(4, 13);
    arrow.lineTo(6.8, 10.4);
    arrow.lineTo(8.8, 14.5);
    arrow.lineTo(10.6, 13.6);
    arrow.lineTo(8.6, 9.6);
    arrow.lineTo(12.3, 9.6);
    arrow.closeSubpath();
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
}

void crossTool(QPainter& p) {
    // The white X is drawn first at width 4, then the dark X over the same lines at 1.8. This
    // leaves a white rim that shows on dark bars. Swapping the two passes would hide the dark
    // stroke under the white one.
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 3), QPointF(13, 13));
    p.drawLine(QPointF(13, 3), QPointF(3, 13));
    p.setPen(QPen(QColor(0x20, 0x24, 0x2A), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 3), QPointF(13, 13));
    p.drawLine(QPointF(13, 3), QPointF(3, 13));
}

void textTool(QPainter& p) {
    p.setPen(Ink);
    p.setFont(font(14, true, "DejaVu Serif"));
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, "A");
}

void eraseAnnotation(QPainter& p) {
    // A note with a red stroke through it.
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(0xFF, 0xF0, 0x9A));
    p.drawRect(QRectF(1.5, 2.5, 11, 9));
    p.setPen(QPen(QColor(0x8A, 0x80, 0x50), 1));
    for (qreal y : {5.5, 8.5}) p.drawLine(QPointF(3.5, y), QPointF(10.5, y));
    p.setPen(QPen(CursorRed, 2, Qt::SolidLine, Qt::RoundCap));
    // The red cross overlaps the note's lower-right corner and reaches x and y 15. Its round caps
    // add about 1 pixel at each end, so the cross still fits inside the 16-pixel grid.
    p.drawLine(QPointF(8, 9), QPointF(14, 15));
    p.drawLine(QPointF(14, 9), QPointF(8, 15));
}

void colorView(QPainter& p) {
    chartPaper(p);
    levelLine(p, CursorRed);
    p.setPen(QPen(CursorBlue, 1.4));
    p.drawPolyline(QPolygonF({{3, 13}, {7, 11}, {10, 12}, {13, 10}}));
}

// This icon uses the same two lines as colorView and differs only in their colours.
void monochromeView(QPainter& p) {
    chartPaper(p);
    levelLine(p, Ink);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.4));
    p.drawPolyline(QPolygonF({{3, 13}, {7, 11}, {10, 12}, {13, 10}}));
}

void clearChart(QPainter& p) {
    chartPaper(p);
    // A sweep across an empty chart.
    p.setPen(QPen(QColor(0x8A, 0x5A, 0x2A), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13.5, 2.5), QPointF(7.5, 9.5));
    p.setPen(QPen(QColor(0xC8, 0x3C, 0x30), 1));
    p.setBrush(QColor(0xF0, 0x6A, 0x50));
    p.drawPolygon(QPolygonF({{5, 8.5}, {9, 11}, {7, 14.5}, {2.5, 12.5}}));
}

// writeIcon goes through writePicture, so each graph icon is written at 16 x 16 and again at 32 x
// 32 under the "@2x" name.
template <typename Draw>
void icon(const QString& path, Draw draw) {
    writeIcon(path, draw, 16);
}

}  // namespace

void writeGraphIcons(const QString& dir) {
    icon(dir + "/graphstatistic.png", graphStatistic);
    icon(dir + "/cursorstatistic.png", cursorStatistic);
    icon(dir + "/normalcursor.png", normalCursor);
    icon(dir + "/crosstool.png", crossTool);
    icon(dir + "/texttool.png", textTool);
    icon(dir + "/eraseannotation.png", eraseAnnotation);
    icon(dir + "/color.png", colorView);
    icon(dir + "/monochrome.png", monochromeView);
    icon(dir + "/clear.png", clearChart);
}

}  // namespace qm764::tools::artwork
