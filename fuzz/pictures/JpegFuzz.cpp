// Any bytes given to the panel's JPEG decoder end in an image or a null image, never worse.
#include <cstddef>
#include <cstdint>

#include "app/JpegPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QImage image =
        qm764::app::decodeJpeg(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!image.isNull() && (image.width() > 4096 || image.height() > 4096)) __builtin_trap();
    return 0;
}
