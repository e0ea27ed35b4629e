/*
 * Checks the logger's 131072-byte memory image. It starts with a 256-byte header framed by 0x04
 * and 0x05, with a big-endian set count in bytes 9–10 and a 24-bit end address in bytes 11–13.
 * Data sets follow back to back, each framed by A5 5A … 5A A5. Sets go in whole through store, or
 * one sample at a time between beginSet and endSet; erase returns the memory to an empty header.
 */
#include <gtest/gtest.h>

#include "platform/simmeter/LoggerMemory.h"

namespace qm764::simmeter {
namespace {

// A set with two samples, which takes 22 bytes once stored.
LoggedSet smallSet() {
    LoggedSet set;
    set.start = {0x26, 0x03, 0x14, 0x15, 0x09, 0x26};
    set.interval = 5;
    set.mode = 0x0B;
    set.samples = {200, 0x0578};
    return set;
}

TEST(LoggerMemory, EmptyMemoryHasAHeaderOnly) {
    LoggerMemory memory;
    const auto image = memory.image();
    // In empty memory the end address is 255, the header's own last byte, and the first byte after
    // the header is still erased.
    ASSERT_EQ(image.size(), 131072u);
    EXPECT_EQ(image[0], 0x04);
    EXPECT_EQ(image[31], 0x05);
    EXPECT_EQ(image[9] * 256 + image[10], 0);
    EXPECT_EQ((image[11] << 16) | (image[12] << 8) | image[13], 255);
    EXPECT_EQ(image[256], LoggerMemory::kErased);
}

TEST(LoggerMemory, SetsFollowTheHeaderBackToBack) {
    LoggerMemory memory;
    ASSERT_TRUE(memory.store(smallSet()));
    ASSERT_TRUE(memory.store(smallSet()));
    const auto image = memory.image();
    // The 22 bytes are: markers at 0–1, the start bytes at 3–8, the interval at 10, a 24-bit
    // sample count at 11–13 (here 2), the mode at 14, the samples 200 and 0x0578 at 16–19, and the
    // closing marker.
    const std::vector<std::uint8_t> first(image.begin() + 256, image.begin() + 256 + 22);
    const std::vector<std::uint8_t> expected = {0xA5, 0x5A, 0x00, 0x26, 0x03, 0x14, 0x15, 0x09,
                                                0x26, 0x00, 0x05, 0x00, 0x00, 0x02, 0x0B, 0x00,
                                                0x00, 0xC8, 0x05, 0x78, 0x5A, 0xA5};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(image[278], 0xA5);  // the second set starts right after the first's end marker
    EXPECT_EQ(image[10], 2);
    // Two 22-byte sets end at 256 + 44 − 1 = 299, the last byte of the second set's closing
    // marker.
    EXPECT_EQ(memory.endAddress(), 256 + 2 * 22 - 1);
    // Only the low byte is checked: 299 & 0xFF = 43.
    EXPECT_EQ(image[13], memory.endAddress() & 0xFF);
    EXPECT_EQ(image[memory.endAddress()], 0xA5);
    EXPECT_EQ(image[memory.endAddress() + 1], LoggerMemory::kErased);
}

// Samples are added until addSample fails. That failure ends the recording and marks the memory
// full, with the one open set kept.
TEST(LoggerMemory, RecordingStopsWithFullWhenTheMemoryRunsOut) {
    LoggerMemory memory;
    ASSERT_TRUE(memory.beginSet(smallSet()));
    int samples = 0;
    while (memory.addSample(600)) ++samples;
    EXPECT_FALSE(memory.recording());
    EXPECT_TRUE(memory.full());
    EXPECT_EQ(memory.setCount(), 1);
    // Each sample takes 2 bytes, so the count is whatever fits after the header and one set's
    // framing.
    EXPECT_EQ(samples, (LoggerMemory::kCapacity - 256 - LoggerMemory::kSetOverhead) / 2);
    EXPECT_LE(memory.endAddress(), LoggerMemory::kCapacity - 1);
    // A full memory refuses a new set until it is erased.
    EXPECT_FALSE(memory.beginSet(smallSet()));

    memory.erase();
    EXPECT_FALSE(memory.full());
    EXPECT_EQ(memory.setCount(), 0);
    EXPECT_EQ(memory.endAddress(), 255);
}

// A set closed with no samples is dropped, so the count and end address stay as in empty memory.
TEST(LoggerMemory, ASetWithoutSamplesIsNotKept) {
    LoggerMemory memory;
    ASSERT_TRUE(memory.beginSet(smallSet()));
    memory.endSet();
    EXPECT_EQ(memory.setCount(), 0);
    EXPECT_EQ(memory.endAddress(), 255);
}

}  // namespace
}  // namespace qm764::simmeter
