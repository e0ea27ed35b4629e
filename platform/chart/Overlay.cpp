/*
 * Draws the chart state's vertical lines, graph annotations and data labels on a layer above the
 * series. draw() picks each part by its settings flag. Each part maps state coordinates to pixels
 * through the plot's x and y axes and skips what falls outside the plot area or its margin.
 * Colours go through annotationColor, which turns everything black in monochrome and replaces an
 * alpha-0 colour with a fallback chosen by the part. Only a reference to the state is held, so
 * every redraw reads its current contents. The pixel helpers are also what the mouse code tests
 * clicks against.
 */
#include "platform/chart/Overlay.h"

#include <cmath>

#include "platform/chart/PEColors.h"

namespace qm764::chart {

// Maps a line-type code to a pen. The dash styles keep width 1, and medium and thick solid widen
// to 2 and 3 pixels. Any other code, thin solid included, gives a 1-pixel solid line.
QPen linePen(int lineType, const QColor& color) {
    QPen pen(color, 1.0);
    switch (lineType) {
        case kLineDash:
            pen.setStyle(Qt::DashLine);
            break;
        case kLineDot:
            pen.setStyle(Qt::DotLine);
            break;
        case kLineDashDot:
            pen.setStyle(Qt::DashDotLine);
            break;
        case kLineDashDotDot:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        case kLineMediumSolid:
            pen.setWidthF(2.0);
            break;
        case kLineThickSolid:
            pen.setWidthF(3.0);
            break;
        default:
            break;
    }
    return pen;
}

// Asks for the plot layer named "annotations". The state is held by reference, not copied.
Overlay::Overlay(QCustomPlot* plot, const ChartState& state)
    : QCPLayerable(plot, QStringLiteral("annotations")), state_(state) {}

// Everything this layer draws starts without antialiasing, whatever the plot's own hints are.
void Overlay::applyDefaultAntialiasingHint(QCPPainter* painter) const {
    painter->setAntialiasing(false);
}

// Clipping to the axis rect keeps markers and labels that sit near an edge off the axes and
// titles.
QRect Overlay::clipRect() const {
    return parentPlot()->axisRect()->rect();
}

// Monochrome overrides every colour, the fallback included. Otherwise alpha 0 means "automatic":
// PEargb(0,255,0,0) gives the fallback, while PEargb(255,255,0,0) gives opaque red.
QColor Overlay::annotationColor(std::uint32_t c, const QColor& fallback) const {
    if (state_.settings.viewingStyle == sgMonochrome) return Qt::black;
    return PEalpha(c) == 0 ? fallback : toQColor(c);
}

// The size compounds the chart-wide percent and the caller's: a 10 pt plot font at fontSizePercent
// 150 and percent 80 gives 12 pt. A font set in pixels reports no point size, so 9 pt is the base
// then. The result never drops below 1 pt.
QFont Overlay::scaledFont(int percent) const {
    QFont f = parentPlot()->font();
    if (!state_.settings.fontFamily.isEmpty()) f.setFamily(state_.settings.fontFamily);
    const double base = f.pointSizeF() > 0 ? f.pointSizeF() : 9.0;
    f.setPointSizeF(std::max(1.0, base * state_.settings.fontSizePercent / 100.0 * percent / 100.0));
    return f;
}

// at() throws for an index outside the list rather than reading past it.
double Overlay::vertLinePixel(int i) const {
    return parentPlot()->xAxis->coordToPixel(state_.vertLines.at(std::size_t(i)).x);
}

QPointF Overlay::graphAnnotationPixel(int i) const {
    const GraphAnnotation& a = state_.graphAnnotations.at(std::size_t(i));
    return {parentPlot()->xAxis->coordToPixel(a.x), parentPlot()->yAxis->coordToPixel(a.y)};
}

// Drawing order decides stacking: vertical lines first, graph annotations over them, data labels
// on top.
void Overlay::draw(QCPPainter* painter) {
    if (state_.settings.showVertLineAnnotations) drawVertLines(painter);
    if (state_.settings.showGraphAnnotations) drawGraphAnnotations(painter);
    if (state_.settings.allowDataLabels != sgNoDataLabels) drawDataLabels(painter);
}

void Overlay::drawVertLines(QCPPainter* painter) {
    const QRect r = clipRect();
    const auto& lines = state_.vertLines;
    painter->setFont(scaledFont(state_.settings.lineAnnotationTextSize));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double px = vertLinePixel(int(i));
        // A line up to 1 pixel outside the plot area is still drawn, so one lying on the edge is
        // not lost to rounding. Infinite or NaN positions are skipped.
        if (!std::isfinite(px) || px < r.left() - 1 || px > r.right() + 1) continue;
        // Slots 0 and 1 default to blue and red; every later slot defaults to dark grey.
        const QColor fallback = i == 0 ? QColor(Qt::blue) : i == 1 ? QColor(Qt::red) : QColor(Qt::darkGray);
        const QColor color = annotationColor(lines[i].color, fallback);
        painter->setPen(linePen(lines[i].type, color));
        painter->drawLine(QPointF(px, r.top()), QPointF(px, r.bottom()));
        QString text = lines[i].text;
        bool bottom = false;
        // A leading "|x" picks where the label sits: t top (the default), b bottom.
        if (text.size() >= 2 && text[0] == QLatin1Char('|')) {
            // Any letter other than 'b' keeps the label at the top, but both prefix characters are
            // still stripped. "|bPeak" draws "Peak" at the bottom; "|xPeak" draws "Peak" at the
            // top.
            bottom = text[1] == QLatin1Char('b');
            text = text.mid(2);
        }
        // The line itself has already been drawn; only its label is skipped.
        if (text.isEmpty()) continue;
        const QFontMetrics fm(painter->font());
        // The baseline is placed so the glyphs keep 3 pixels from the plot area's top edge (ascent
        // below it) or bottom edge (descent above it).
        const double y = bottom ? r.bottom() - 3 - fm.descent() : r.top() + 3 + fm.ascent();
        painter->setPen(color);
        painter->drawText(QPointF(px + 3, y), text);
    }
}

void Overlay::drawGraphAnnotations(QCPPainter* painter) {
    const QRect r = clipRect();
    const auto& list = state_.graphAnnotations;
    painter->setFont(scaledFont(state_.settings.graphAnnotationTextSize));
    const QFontMetrics fm(painter->font());
    const QColor fallback = toQColor(state_.settings.annotationColor);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const GraphAnnotation& a = list[i];
        const QPointF p = graphAnnotationPixel(int(i));
        // Markers up to 40 pixels outside the plot area are still drawn, so the part of a symbol
        // or text that reaches inside shows. The clip rect cuts off the rest.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) ||
            !QRectF(r.adjusted(-40, -40, 40, 40)).contains(p))
            continue;
        const QColor color = annotationColor(a.color, fallback);
        painter->setPen(QPen(color, 1.5));
        // Half the arm length of the cross and plus. It also sets how far the text moves right.
        const double s = 4.0;
        switch (a.type) {
            case kAnnotCross:
                painter->drawLine(p + QPointF(-s, -s), p + QPointF(s, s));
                painter->drawLine(p + QPointF(-s, s), p + QPointF(s, -s));
                break;
            case kAnnotPlus:
                painter->drawLine(p + QPointF(-s, 0), p + QPointF(s, 0));
                painter->drawLine(p + QPointF(0, -s), p + QPointF(0, s));
                break;
            case kAnnotDot:
                // The brush is cleared again right after, so only the dot is filled.
                painter->setBrush(color);
                painter->drawEllipse(p, 2.5, 2.5);
                painter->setBrush(Qt::NoBrush);
                break;
            // No-symbol and unknown types draw only their text.
            default:
                break;
        }
        if (a.text.isEmpty()) continue;
        // The marker's text carries "\r" between its lines.
        QString text = a.text;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // Text starts 7 pixels right of a marker (s + 3), or at the point itself when there is no
        // symbol.
        const double dx = a.type == kAnnotNoSymbol ? 0.0 : s + 3;
        // The box's top lies one line height above the point, so the first line ends at the point
        // and later lines run below it. The large box with TextDontClip just leaves room for
        // several lines.
        const QRectF box(p.x() + dx, p.y() - fm.height(), 1000, 1000);
        painter->setPen(color);
        painter->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    }
}

void Overlay::drawDataLabels(QCPPainter* painter) {
    const auto& d = state_.data;
    // The product is taken in 64 bits so it cannot overflow. 2 subsets of 1000 points (2000
    // values) are still labelled; 2001 values are not.
    if (qint64(d.subsets) * d.points > 2000) return;  // labels on dense series are unreadable
    painter->setFont(scaledFont(80));
    painter->setPen(toQColor(state_.settings.textColor));
    const double null = state_.settings.nullDataValueY;
    for (int s = 0; s < d.subsets; ++s) {
        for (int p = 0; p < d.points; ++p) {
            const float y = d.y[d.index(s, p)];
            // A value equal to the null value is a gap and gets no label. The float is widened and
            // compared exactly, which matches the default 9999 because a float holds that number
            // exactly.
            if (double(y) == null) continue;
            const QPointF px(parentPlot()->xAxis->coordToPixel(d.x[d.index(s, p)]),
                             parentPlot()->yAxis->coordToPixel(y));
            // One decimal place, set 2 pixels right of and above the point.
            painter->drawText(px + QPointF(2, -2), QString::number(double(y), 'f', 1));
        }
    }
}

}  // namespace qm764::chart
