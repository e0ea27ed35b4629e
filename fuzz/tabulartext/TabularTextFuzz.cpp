// Any bytes as a text table, read with TAB and with comma. Every row holds one to six fields that
// together with their separators fit in one line of at most 179 characters (a character beyond the
// basic plane counts once), and there are never more rows than lines in the file; once it has ended,
// the reading gives nothing more.
#include <cstddef>
#include <cstdint>

#include <QBuffer>

#include "app/files/TabularTextFile.h"

namespace {

using namespace qm764::files;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void readWith(const QByteArray& bytes, QChar separator) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::vector<QStringList> rows = ReadTabularTextFile(buffer, separator);
    check(rows.size() <= static_cast<std::size_t>(bytes.count('\n')) + 1);
    for (const QStringList& row : rows) {
        check(!row.isEmpty() && row.size() <= kMaxFields);
        qsizetype length = 0;
        for (const QString& field : row) {
            check(!field.contains(separator) && !field.contains(u'\n'));
            length += field.toUcs4().size() + 1;
        }
        check(length - 1 <= kMaxLineLength);
    }
    buffer.seek(0);
    TabularTextReader reader(buffer, separator);
    std::size_t n = 0;
    while (reader.next()) ++n;
    check(n == rows.size() && !reader.next());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    readWith(bytes, u'\t');
    readWith(bytes, u',');
    return 0;
}
