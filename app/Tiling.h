// Window > Tile's arrangement: count windows side by side in a grid over area, as square as the
// count allows, the last row sharing its width among fewer windows.
#pragma once

#include <QRect>
#include <vector>

namespace qm764::app {

std::vector<QRect> tileRects(const QRect& area, int count);

}  // namespace qm764::app
