// Draws the annotations (vertical lines, graph annotations) and data labels straight from the chart
// state, above the series, clipped to the plot area.
#pragma once

#include <qcustomplot.h>

class PESGraph;

namespace qm764::chart {

QPen linePen(int lineType, const QColor& color);

class Overlay : public QCPLayerable {
public:
    Overlay(QCustomPlot* plot, PESGraph& chart);

    // Screen positions of what can take a click, for the hot-spot rule.
    QPointF graphAnnotationPixel(int i) const;
    double vertLinePixel(int i) const;

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;
    QRect clipRect() const override;

private:
    void drawVertLines(QCPPainter* painter);
    void drawGraphAnnotations(QCPPainter* painter);
    void drawDataLabels(QCPPainter* painter);
    QColor annotationColor(std::uint32_t c, const QColor& fallback) const;
    QFont scaledFont(int percent) const;

    PESGraph& chart_;
};

}  // namespace qm764::chart
