// The chart state block: our own versioned binary form of a ChartState.
//
//   "QMCS"  magic, 4 bytes
//   u16     format version (1)
//   u16     0 (reserved)
//   then five sections, each: 4-byte tag, u32 payload length, payload
//     "SETT" settings, "SUBS" subset styles, "DATA" series, "VLIN" vertical lines, "GANN" graph annotations
//
// All numbers are little-endian; strings are u32 byte count + UTF-8. The reader takes a block only when
// every section is present once, in that order, every count fits its section exactly and nothing follows.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

#include "platform/chart/ChartState.h"

namespace qm764::chart {

inline constexpr std::uint16_t kBlockVersion = 1;

QByteArray encodeChartState(const ChartState& state);
std::optional<ChartState> decodeChartState(QByteArrayView block);

}  // namespace qm764::chart
