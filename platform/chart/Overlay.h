// Draws the annotations (vertical lines, graph annotations) and data labels straight from the chart
// state, above the series, clipped to the plot area. It reads the state and nothing else of the
// chart, so it needs no more of PESGraph than the state it is given.
#pragma once

#include <qcustomplot.h>

#include "platform/chart/ChartState.h"

namespace qm764::chart {

QPen linePen(int lineType, const QColor& color);

class Overlay : public QCPLayerable {
public:
    // `state` must outlive the overlay; the chart that owns both keeps it in place.
    Overlay(QCustomPlot* plot, const ChartState& state);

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

    const ChartState& state_;
};

}  // namespace qm764::chart
