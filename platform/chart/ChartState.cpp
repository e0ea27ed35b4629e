/*
 * Keeps chart texts and series within set limits. fittedText cuts a text to a length without
 * leaving half a surrogate pair, and fitTexts applies it with kMaxTextLength to the settings' five
 * texts. ChartData::resize reshapes the x and y arrays, which hold the values subset by subset,
 * clamping to kMaxSubsets and kMaxValues and keeping every value whose subset and point index
 * survive.
 */
#include "platform/chart/ChartState.h"

#include <algorithm>

namespace qm764::chart {

QString fittedText(QString text, qsizetype max) {
    if (text.size() <= max) return text;
    text.truncate(max);
    // A cut between a high and a low surrogate drops the lone high one too, so the result may be
    // max - 1 units long.
    if (!text.isEmpty() && text.back().isHighSurrogate()) text.chop(1);
    return text;
}

void ChartSettings::fitTexts() {
    for (QString* t : {&mainTitle, &subTitle, &xAxisLabel, &yAxisLabel, &fontFamily})
        *t = fittedText(std::move(*t), kMaxTextLength);
}

void ChartData::resize(int newSubsets, int newPoints) {
    newSubsets = std::clamp(newSubsets, 0, kMaxSubsets);
    newPoints = std::max(newPoints, 0);
    // Too many values in all cuts the points to kMaxValues / newSubsets, rounded down.
    if (newSubsets > 0 && std::int64_t(newSubsets) * newPoints > kMaxValues)
        newPoints = int(kMaxValues / newSubsets);
    if (newSubsets == subsets && newPoints == points) return;

    const std::size_t total = std::size_t(newSubsets) * std::size_t(newPoints);
    // Same row length, or a single row: every kept point stays where it is.
    if (newPoints == points || (subsets <= 1 && newSubsets <= 1)) {
        x.resize(total, 0.0);
        y.resize(total, 0.0f);
        subsets = newSubsets;
        points = newPoints;
        return;
    }
    // Otherwise each kept row moves to its new offset: 2 × 3 to 2 × 5 copies row 1 from index 3 to
    // index 5, leaving zeros in indices 8 and 9.
    std::vector<double> nx(total, 0.0);
    std::vector<float> ny(total, 0.0f);
    const int keepS = std::min(subsets, newSubsets), keepP = std::min(points, newPoints);
    for (int s = 0; s < keepS; ++s) {
        const std::size_t from = std::size_t(s) * std::size_t(points);
        const std::size_t to = std::size_t(s) * std::size_t(newPoints);
        std::copy_n(x.begin() + from, keepP, nx.begin() + to);
        std::copy_n(y.begin() + from, keepP, ny.begin() + to);
    }
    x = std::move(nx);
    y = std::move(ny);
    subsets = newSubsets;
    points = newPoints;
}

}  // namespace qm764::chart
