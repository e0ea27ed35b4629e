/*
 * Finds the program's version block inside a 64-bit little-endian ELF file and looks values up in
 * it. readVersionBlock goes from the ELF header to the section table and the section-name table,
 * then to the section with the version name. queryVersionValue scans that block's length-prefixed
 * key/value entries, and fileVersionText chains the two. Each size and offset taken from the file
 * is checked before it is used, and any failure gives an empty result.
 */
#include "platform/win/VersionResource.h"

#include <elf.h>
#include <QFile>
#include <cstring>

#include "platform/win/VersionBlock.h"

namespace qm764::win {

namespace {

// A section table or name table larger than this is not one we wrote.
constexpr qint64 kMaxTableBytes = 1 << 20;
// This is the largest version section read; a bigger one makes readVersionBlock fail.
constexpr qint64 kMaxBlockBytes = 1 << 16;

std::optional<QByteArray> readAt(QFile& file, qint64 offset, qint64 size) {
    // The size is compared with the room left after offset instead of adding offset and size,
    // which could overflow qint64.
    if (offset < 0 || size < 0 || offset > file.size() || size > file.size() - offset) return std::nullopt;
    if (!file.seek(offset)) return std::nullopt;
    QByteArray bytes = file.read(size);
    if (bytes.size() != size) return std::nullopt;
    return bytes;
}

template <typename T>
T load(const QByteArray& bytes, qint64 offset) {
    // memcpy reads a struct at any offset of the byte array without alignment demands; the caller
    // must already have checked that sizeof(T) bytes lie there.
    T value;
    std::memcpy(&value, bytes.constData() + offset, sizeof(T));
    return value;
}

// The value is little-endian: bytes 0x34 0x12 give 0x1234. Both at and at + 1 must lie inside b.
unsigned read16(const QByteArray& b, qsizetype at) {
    return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8);
}

}  // namespace

std::optional<QByteArray> readVersionBlock(const QString& programFile) {
    QFile file(programFile);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const auto header = readAt(file, 0, sizeof(Elf64_Ehdr));
    if (!header) return std::nullopt;
    const auto eh = load<Elf64_Ehdr>(*header, 0);
    // e_shentsize must equal sizeof(Elf64_Shdr), because the entries are loaded at multiples of
    // that size.
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
        eh.e_ident[EI_DATA] != ELFDATA2LSB || eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shnum == 0 ||
        eh.e_shstrndx >= eh.e_shnum)
        return std::nullopt;
    const qint64 tableSize = qint64(eh.e_shnum) * qint64(sizeof(Elf64_Shdr));
    // With 64-byte section headers, this cap allows at most 16384 entries.
    if (tableSize > kMaxTableBytes || eh.e_shoff > quint64(file.size())) return std::nullopt;
    const auto table = readAt(file, qint64(eh.e_shoff), tableSize);
    if (!table) return std::nullopt;

    const auto names = load<Elf64_Shdr>(*table, qint64(eh.e_shstrndx) * sizeof(Elf64_Shdr));
    if (names.sh_size > quint64(kMaxTableBytes) || names.sh_offset > quint64(file.size()))
        return std::nullopt;
    const auto nameBytes = readAt(file, qint64(names.sh_offset), qint64(names.sh_size));
    if (!nameBytes) return std::nullopt;

    for (int i = 0; i < eh.e_shnum; ++i) {
        const auto sh = load<Elf64_Shdr>(*table, qint64(i) * sizeof(Elf64_Shdr));
        // NOBITS sections take no bytes in the file, so their offset points at nothing to read.
        if (sh.sh_name >= quint64(nameBytes->size()) || sh.sh_type == SHT_NOBITS) continue;
        const char* name = nameBytes->constData() + sh.sh_name;
        const auto room = std::size_t(nameBytes->size()) - sh.sh_name;
        // A name that runs to the end of the table without a zero byte is skipped instead of being
        // compared past the table.
        if (strnlen(name, room) == room || std::strcmp(name, kVersionSectionName) != 0) continue;
        // The first section with the right name decides: if it is too large or lies outside the
        // file, the search ends with nothing.
        if (sh.sh_size > quint64(kMaxBlockBytes) || sh.sh_offset > quint64(file.size())) return std::nullopt;
        return readAt(file, qint64(sh.sh_offset), qint64(sh.sh_size));
    }
    return std::nullopt;
}

std::optional<QByteArray> queryVersionValue(const QByteArray& block, std::string_view path) {
    const qsizetype head = qsizetype(kVersionMagic.size()) + 4;
    if (block.size() < head || std::string_view(block.constData(), kVersionMagic.size()) != kVersionMagic)
        return std::nullopt;
    // For example, bytes 0x10 0 0 0 after the magic give a length of 16, so the entries end at
    // byte 28.
    const qsizetype length = qsizetype(read16(block, kVersionMagic.size())) |
                             (qsizetype(read16(block, kVersionMagic.size() + 2)) << 16);
    if (length > block.size() - head) return std::nullopt;
    const qsizetype end = head + length;
    qsizetype at = head;
    while (at < end) {
        if (end - at < 2) return std::nullopt;
        const qsizetype keyLength = read16(block, at);
        at += 2;
        // The key and the two-byte length of its value must both fit before end.
        if (end - at < keyLength + 2) return std::nullopt;
        const std::string_view key(block.constData() + at, std::size_t(keyLength));
        at += keyLength;
        const qsizetype valueLength = read16(block, at);
        at += 2;
        if (end - at < valueLength) return std::nullopt;
        // The first entry whose key matches wins, and any later duplicate is never reached.
        if (key == path) return block.mid(at, valueLength);
        at += valueLength;
    }
    return std::nullopt;
}

QString fileVersionText(const QString& programFile) {
    const auto block = readVersionBlock(programFile);
    if (!block) return {};
    const auto translation = queryVersionValue(*block, "\\VarFileInfo\\Translation");
    // No translation table: nothing says which string table to read.
    if (!translation || translation->size() < 4) return {};
    const unsigned language = read16(*translation, 0);
    const unsigned codePage = read16(*translation, 2);
    // For example, language 0x1A and code page 0x4E4 give "001A04E4": each is padded with zeros to
    // four hex digits, then the whole is uppercased.
    const QString table =
        QStringLiteral("%1%2").arg(language, 4, 16, QChar('0')).arg(codePage, 4, 16, QChar('0')).toUpper();
    const QByteArray path = ("\\StringFileInfo\\" + table + "\\FileVersion").toLatin1();
    const auto text = queryVersionValue(*block, std::string_view(path.constData(), std::size_t(path.size())));
    if (!text) return {};
    // The text ends at its first zero byte, as a C string would.
    return QString::fromLatin1(text->constData(),
                               qsizetype(strnlen(text->constData(), std::size_t(text->size()))));
}

}  // namespace qm764::win
