// Fonts of the window layouts, which give sizes in points at 96 dots per inch: they are drawn in
// those pixels whatever the screen says, so the texts keep their places on the pictures.
#pragma once

#include <QFont>
#include <QString>

namespace qm764::app {

inline QFont layoutFont(const QString& family, int points, bool bold = false, bool italic = false) {
    QFont font(family);
    font.setPixelSize(points * 96 / 72);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace qm764::app
