// A shown chart with a plain look (white plot, black line, no grid, no legend) so images can be read.
#pragma once

#include <gtest/gtest.h>
#include <QImage>

#include "platform/chart/PESGraph.h"

// Each test gets a fresh 400×300 chart with the x axis fixed at 0..10 and the y axis at 0..100, a
// white plot and a black subset 0, so a value lands on a known pixel and the line reads as dark.
class ChartFixture : public ::testing::Test {
protected:
    void SetUp() override {
        chart.resize(400, 300);
        chart.show();
        chart.setGridStyle(qm764::chart::sgNoGrid);
        chart.setShowLegend(false);
        chart.setGraphBackColor(qm764::chart::PEargb(255, 255, 255, 255));
        chart.setSubsetColors(0, qm764::chart::PEargb(255, 0, 0, 0));
        chart.setManualScaleControlX(qm764::chart::sgManualMinAndMax);
        chart.setManualScaleControlY(qm764::chart::sgManualMinAndMax);
        chart.setManualMinX(0.0);
        chart.setManualMaxX(10.0);
        chart.setManualMinY(0.0);
        chart.setManualMaxY(100.0);
    }

    // Reset rebuilds the image from the data and settings, and invalidate then repaints it. Tests
    // that change data call this before reading currentImage.
    void redraw() {
        chart.setPEactions(qm764::chart::sgResetImage);
        chart.setPEactions(qm764::chart::sgInvalidateImage);
    }

    QPoint pixelOf(double x, double y) const {
        int px = 0, py = 0;
        // Direction 1 turns values into pixels.
        chart.convertPoint(1, px, py, x, y);
        return {px, py};
    }

    // True when a dark pixel lies within `reach` pixels of p.
    static bool darkNear(const QImage& img, QPoint p, int reach = 2) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                // Points off the image are skipped. Grey below 100 counts as dark: the black line
                // (0) passes and the white plot (255) does not.
                if (img.valid(q) && qGray(img.pixel(q)) < 100) return true;
            }
        return false;
    }

    // Lays the chart out as one subset with one point per pair. The x value goes in as a double
    // and y as a float.
    void setSeries(const std::vector<std::pair<double, float>>& points) {
        chart.setSubsets(1);
        chart.setPoints(int(points.size()));
        for (int i = 0; i < int(points.size()); ++i) {
            chart.setXDataII(0, i, points[std::size_t(i)].first);
            chart.setYData(0, i, points[std::size_t(i)].second);
        }
    }

    PESGraph chart;
};
