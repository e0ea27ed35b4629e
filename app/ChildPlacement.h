// Where a new child window goes in the main window's client area: wholly inside its visible part,
// so no caption bar or edge lies out of reach (the client area has no scroll bars to get there).
#pragma once

#include <QRect>

class QMdiSubWindow;

namespace qm764::app {

// The wanted rectangle moved, and shrunk where it is larger than the area, so it lies inside the area.
// An empty area (a main window not laid out yet) leaves it as wanted.
QRect fitInside(const QRect& area, const QRect& wanted);

// The wanted rectangle cut where it runs past the area's right and bottom edges, its top-left corner
// kept; moved back only as far as it must to keep the least size. An empty area leaves it as wanted.
QRect cutToArea(const QRect& area, const QRect& wanted, const QSize& least);

// Gives a child's frame the wanted geometry as far as its client area's visible part allows.
void placeInside(QMdiSubWindow& frame, const QRect& wanted);
// Moves, and if need be shrinks, a child's frame into its client area's visible part.
void keepInside(QMdiSubWindow& frame);
// Cuts a child's frame where it runs past the client area's visible part, where it stands.
void cutInside(QMdiSubWindow& frame);
// The wanted size centred in the client area, then kept inside it.
void centreInside(QMdiSubWindow& frame, const QSize& wanted);

}  // namespace qm764::app
