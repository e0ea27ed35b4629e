#include "app/JpegPicture.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>

namespace qm764::app {

namespace {

constexpr JDIMENSION kMaxSide = 4096;

// Lives in the caller's frame, so nothing the decoder changes is lost by the long jump back.
struct Decoder {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    bool warned = false;
};

Decoder& decoderOf(j_common_ptr common) {
    // errors is the first thing libjpeg sees of us; step back to the Decoder that holds it.
    return *reinterpret_cast<Decoder*>(reinterpret_cast<char*>(common->err) - offsetof(Decoder, errors));
}

[[noreturn]] void failed(j_common_ptr common) {
    std::longjmp(decoderOf(common).jump, 1);
}

// A stored picture should decode without complaint; a warning (cut-off data, a bad marker) marks
// the stream as damaged rather than giving a grey-filled picture.
void message(j_common_ptr common, int level) {
    if (level < 0) decoderOf(common).warned = true;
}

void quiet(j_common_ptr) {}

// No C++ object with a destructor lives in this frame: the long jump may leave it from inside libjpeg.
bool decodeInto(Decoder& d, const unsigned char* bytes, unsigned long size, QImage& out) {
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = failed;
    d.errors.emit_message = message;
    d.errors.output_message = quiet;
    if (setjmp(d.jump)) {
        jpeg_destroy_decompress(&d.info);
        return false;
    }
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, bytes, size);
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK || d.info.image_width > kMaxSide ||
        d.info.image_height > kMaxSide) {
        jpeg_destroy_decompress(&d.info);
        return false;
    }
    d.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d.info);
    out = QImage(int(d.info.output_width), int(d.info.output_height), QImage::Format_RGB888);
    if (out.isNull() || d.info.output_components != 3) {
        jpeg_destroy_decompress(&d.info);
        return false;
    }
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = out.scanLine(int(d.info.output_scanline));
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
    jpeg_destroy_decompress(&d.info);
    return !d.warned;
}

}  // namespace

QImage decodeJpeg(const QByteArray& data) {
    if (data.isEmpty()) return {};
    Decoder decoder;
    QImage image;
    if (!decodeInto(decoder, reinterpret_cast<const unsigned char*>(data.constData()),
                    static_cast<unsigned long>(data.size()), image))
        return {};
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace qm764::app
