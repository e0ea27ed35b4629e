// The panel's pictures are stored as JPEG data; this turns one complete in-memory stream into an image.
#pragma once

#include <QByteArray>
#include <QImage>

namespace qm764::app {

// A null image when the data are not a complete, clean JPEG stream (a truncated or damaged one
// included) or describe a picture larger than 4096 pixels either way.
QImage decodeJpeg(const QByteArray& data);

}  // namespace qm764::app
