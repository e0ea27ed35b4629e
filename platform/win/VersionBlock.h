// The program's version block: what Windows keeps as a version resource, kept here in the ELF
// section ".qm764.version" of the program file. Layout (little-endian):
//   "QM764VB1", u32 length of what follows, then entries of u16 key length, key, u16 value length, value.
// Keys are query paths such as "\VarFileInfo\Translation" (value: u16 language, u16 code page) and
// "\StringFileInfo\040403B6\FileVersion" (value: text).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qm764::win {

inline constexpr char kVersionSectionName[] = ".qm764.version";
inline constexpr std::string_view kVersionMagic = "QM764VB1";

struct VersionEntry {
    std::string_view key;
    std::string_view value;
};

template <std::size_t N>
constexpr std::size_t versionBlockSize(const std::array<VersionEntry, N>& entries) {
    std::size_t size = kVersionMagic.size() + 4;
    for (const auto& e : entries) size += 2 + e.key.size() + 2 + e.value.size();
    return size;
}

template <std::size_t Size, std::size_t N>
constexpr std::array<std::uint8_t, Size> buildVersionBlock(const std::array<VersionEntry, N>& entries) {
    std::array<std::uint8_t, Size> block{};
    std::size_t at = 0;
    auto put16 = [&](std::size_t v) {
        block[at++] = static_cast<std::uint8_t>(v & 0xFF);
        block[at++] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    };
    auto putText = [&](std::string_view text) {
        for (char c : text) block[at++] = static_cast<std::uint8_t>(c);
    };
    putText(kVersionMagic);
    const std::size_t rest = Size - kVersionMagic.size() - 4;
    for (int shift = 0; shift < 32; shift += 8)
        block[at++] = static_cast<std::uint8_t>((rest >> shift) & 0xFF);
    for (const auto& e : entries) {
        put16(e.key.size());
        putText(e.key);
        put16(e.value.size());
        putText(e.value);
    }
    return block;
}

}  // namespace qm764::win
