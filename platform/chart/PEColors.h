/*
 * Converts the chart's packed 32-bit colours to QColor and back channel by channel, carrying alpha
 * both ways, so an alpha-0 "automatic" colour survives a round trip.
 */
#pragma once

#include <QColor>

#include "platform/chart/PEVocabulary.h"

namespace qm764::chart {

inline QColor toQColor(std::uint32_t c) {
    return QColor(PEred(c), PEgreen(c), PEblue(c), PEalpha(c));
}
inline std::uint32_t fromQColor(const QColor& c) {
    return PEargb(c.alpha(), c.red(), c.green(), c.blue());
}

}  // namespace qm764::chart
