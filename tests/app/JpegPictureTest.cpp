/*
 * Tests decodeJpeg on the stored panel pictures that panelPictureData returns. Each picture must
 * decode to the size its layout uses, the colour bar must keep its red and green order, and empty,
 * truncated, corrupted or PNG input must give a null image. A byte-by-byte damage sweep checks
 * that decoding always ends. It also checks the sizes and blankness of the bitmaps from
 * loadLcdBitmaps, and the size and hot spot of crossCursor.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>

#include "app/Artwork.h"
#include "app/JpegPicture.h"

using namespace qm764::app;

namespace {

// Each case pairs a stored picture with the width and height the panel layout expects.
struct PictureCase {
    PanelPicture picture;
    int width, height;
};

class StoredPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(StoredPicture, DecodesToItsLayoutSize) {
    const auto& c = GetParam();
    const QImage image = decodeJpeg(panelPictureData(c.picture));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(c.width, c.height));
}

INSTANTIATE_TEST_SUITE_P(
    Panel, StoredPicture,
    ::testing::Values(PictureCase{PanelPicture::Body, 186, 470}, PictureCase{PanelPicture::Point, 9, 13},
                      PictureCase{PanelPicture::Colon, 5, 22}, PictureCase{PanelPicture::ColorBar, 156, 25},
                      PictureCase{PanelPicture::Battery, 28, 14}, PictureCase{PanelPicture::AutoOff, 24, 14},
                      PictureCase{PanelPicture::Under, 38, 14}, PictureCase{PanelPicture::Over, 32, 14}));

TEST(DecodeJpeg, KeepsTheColours) {
    // The colour bar starts green and ends red; a wrong colour order would swap them.
    const QImage bar = decodeJpeg(panelPictureData(PanelPicture::ColorBar));
    ASSERT_FALSE(bar.isNull());
    // Both samples are taken on row 22 of the 25-pixel-high bar, at x 1 and 153, just inside the
    // ends of its 156-pixel width.
    const QColor left = bar.pixelColor(1, 22), right = bar.pixelColor(153, 22);
    EXPECT_GT(left.green(), left.red());
    EXPECT_GT(right.red(), right.green());
}

TEST(DecodeJpeg, DamagedStreamsGiveANullImage) {
    const QByteArray body = panelPictureData(PanelPicture::Body);
    // The body must be large enough that cutting it at 200 bytes and at half its length gives two
    // different truncations.
    ASSERT_GT(body.size(), 1000);
    QByteArray noMarkers = body;
    noMarkers[0] = 0;  // not a JPEG start
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A valid 4×4 PNG is written into memory to show that a well-formed image in another
        // format is still refused.
        QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", {}},
        {"garbage", QByteArray(500, 'x')},
        {"bad start", noMarkers},
        {"cut after the header", body.left(200)},
        {"cut in the scan", body.left(body.size() / 2)},
        {"a PNG", png},
    };
    for (const auto& [what, data] : cases) EXPECT_TRUE(decodeJpeg(data).isNull()) << what;
}

TEST(DecodeJpeg, SurvivesEveryDamagedByte) {
    // Damage anywhere must end in an image or a null image, never a crash or a hang.
    const QByteArray point = panelPictureData(PanelPicture::Point);
    for (qsizetype at = 0; at < point.size(); ++at) {
        // Each byte position is overwritten with three values in turn, so the point picture is
        // decoded three times per byte.
        for (const char value : {char(0x00), char(0xFF), char(0x5A)}) {
            QByteArray damaged = point;
            damaged[at] = value;
            const QImage image = decodeJpeg(damaged);
            if (!image.isNull()) {
                // An image that still decodes after the damage must be no wider than 4096 pixels.
                EXPECT_LE(image.width(), 4096);
            }
        }
    }
}

TEST(Artwork, DigitBitmapsHaveTheirSizes) {
    const TLcdBitmaps bitmaps = loadLcdBitmaps();
    // Entries 0 to 15 are the large 39×70 digits, and the ten small 13×22 digits start at
    // kLcdSmallBase.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bitmaps[std::size_t(i)].size(), QSize(39, 70)) << "LCD" << i;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(bitmaps[std::size_t(kLcdSmallBase + i)].size(), QSize(13, 22)) << "LCDS" << i;
    // Blank is blank: no dark pixel shows through.
    const QImage blank = bitmaps[10].toImage();
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x) ASSERT_LT(qAlpha(blank.pixel(x, y)), 64);
}

TEST(Artwork, CrossCursorIs32By32WithItsHotSpotTopLeft) {
    const QCursor cross = crossCursor();
    EXPECT_EQ(cross.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(cross.hotSpot(), QPoint(0, 0));
}

}  // namespace
