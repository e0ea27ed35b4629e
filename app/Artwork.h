// The program's pictures: the panel's JPEG pictures, the LCD digit bitmaps, the CROSS cursor and icons.
#pragma once

#include <QByteArray>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <array>

namespace qm764::app {

enum class PanelPicture { Body, Point, Colon, ColorBar, Battery, AutoOff, Under, Over };

// The stored JPEG stream of a panel picture.
QByteArray panelPictureData(PanelPicture picture);
// The same picture decoded; a null pixmap when the stored stream is damaged.
QPixmap panelPicture(PanelPicture picture);

// Entries 0..15: large digits LCD0..LCD15 (0-9, blank, dash, dash, L, E, r);
// entries 16..25: small clock digits LCDS0..LCDS9.
inline constexpr int kLcdSmallBase = 16;
inline constexpr int kLcdBitmapCount = 26;
using TLcdBitmaps = std::array<QPixmap, kLcdBitmapCount>;
TLcdBitmaps loadLcdBitmaps();

QCursor crossCursor();  // hot spot at its top-left corner
QIcon programIcon();
// A tool-bar or glyph picture by its file name without extension ("open", "run", "close", ...).
QIcon toolIcon(const QString& name);

}  // namespace qm764::app
