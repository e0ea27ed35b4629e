// The QCustomPlot that PESGraph draws with, laid out so that no two tick labels of an axis run into
// each other at whatever length the axis gets: on screen, in a tiled or maximised window, or on paper.
#pragma once

#include <qcustomplot.h>

namespace qm764::chart {

// The most ticks the time axis gets: one for every so many pixels of its length, so a long axis is
// read as finely as a short one (six over the 900 pixels of a graph window as it opens).
inline constexpr int kPixelsPerTimeTick = 150;
// The level axis keeps the number it reads best with, fewer only where its labels would touch.
inline constexpr int kMostLevelTicks = 5;

// True when every tick label of the axis, as its ticks stand now, keeps clear of its neighbours.
bool tickLabelsClear(const QCPAxis& axis);

// The largest tick count up to `most` (at least 1) whose labels keep clear of each other on the axis as
// it is laid out now; the axis's ticker is left with that count.
int fitTickCount(QCPAxis& axis, int most);

class ChartPlot : public QCustomPlot {
    Q_OBJECT

public:
    using QCustomPlot::QCustomPlot;

signals:
    // Laid out for the widget's own size (not for a printed page): the plot rectangle and the axes'
    // scales are those the next picture on screen shows.
    void laidOutOnScreen();

protected:
    // The ticks depend on the axes' lengths, which the layout only knows once it has placed the axes:
    // when the labels would touch (or a longer axis has room for more), the counts are fitted and the
    // layout made once more with them.
    void updateLayout() override;
};

}  // namespace qm764::chart
