#include "app/files/TabularTextFile.h"

#include <QByteArray>

#include "platform/win/WholeFile.h"

namespace qm764::files {

bool TabularTextFile::open(const QString& fileName) {
    return file_.openInPlace(fileName);
}

bool TabularTextFile::openReplacing(const QString& fileName) {
    return file_.open(fileName);
}

bool TabularTextFile::writeLine(const QString& line) {
    if (!file_.isOpen()) return false;
    bytes_.resize(encoder_.requiredSpace(line.size()) + 2);
    char* end = encoder_.appendToBuffer(bytes_.data(), line);
    *end++ = '\r';
    *end++ = '\n';
    return file_.write(QByteArrayView(bytes_.constData(), end - bytes_.constData()));
}

bool TabularTextFile::finish() {
    return file_.isOpen() && file_.commit();
}

void TabularTextFile::close() {
    file_.cancel();
}

QString TabularTextFile::errorString() const {
    return file_.errorString();
}

bool writeTabularTextFile(const QString& fileName, const QStringList& lines, QString* error) {
    TabularTextFile file;
    if (!file.openReplacing(fileName)) {
        if (error) *error = win::fileErrorText("create", fileName, file.errorString());
        return false;
    }
    for (const QString& line : lines) {
        if (!file.writeLine(line)) {
            if (error) *error = win::fileErrorText("write", fileName, file.errorString());
            return false;
        }
    }
    if (!file.finish()) {
        if (error) *error = win::fileErrorText("write", fileName, file.errorString());
        return false;
    }
    return true;
}

namespace {

// Each character takes at most four bytes in the user's encoding, so a line of more than this many
// bytes without a line feed holds more than kMaxLineLength characters: it is not read further, which
// keeps a file without line ends from being read into memory whole.
constexpr qint64 kMaxLineBytes = 4 * (kMaxLineLength + 1);

}  // namespace

TabularTextReader::TabularTextReader(QIODevice& device, QChar separator)
    : device_(device),
      separator_(separator),
      bytes_(kMaxLineBytes + 1, Qt::Uninitialized),
      decoder_(QStringConverter::System, QStringConverter::Flag::Stateless) {}

bool TabularTextReader::nextLine() {
    if (ended_ || device_.atEnd()) {
        ended_ = true;
        return false;
    }
    // At most kMaxLineBytes, up to and with the line feed.
    qint64 n = device_.readLine(bytes_.data(), kMaxLineBytes + 1);
    if (n <= 0) {
        ended_ = true;
        return false;
    }
    if (bytes_[n - 1] == '\n') {
        --n;
        if (n > 0 && bytes_[n - 1] == '\r') --n;
    } else if (device_.atEnd()) {
        // The last line without a line feed; a lone CR before the end still ends it.
        if (bytes_[n - 1] == '\r') --n;
    }
    const QByteArrayView bytes(bytes_.constData(), n);
    line_.resize(decoder_.requiredSpace(n));
    line_.truncate(decoder_.appendToBuffer(line_.data(), bytes) - line_.constData());
    // Characters, not UTF-16 units: a character beyond the basic plane is kept whole or not at all.
    if (line_.size() > kMaxLineLength) {
        qsizetype end = 0;
        for (int k = 0; k < kMaxLineLength && end < line_.size(); ++k)
            end += line_[end].isHighSurrogate() && end + 1 < line_.size() && line_[end + 1].isLowSurrogate()
                       ? 2
                       : 1;
        if (end < line_.size()) {
            line_.truncate(end);
            ended_ = true;
        }
    }
    return true;
}

std::optional<std::span<const QStringView>> TabularTextReader::nextFields() {
    if (!nextLine()) return std::nullopt;
    if (!line_.contains(separator_)) {
        ended_ = true;
        return std::nullopt;
    }
    const qsizetype count = splitTabularLine(line_, separator_, fields_);
    return std::span<const QStringView>(fields_.data(), std::size_t(count));
}

std::optional<QStringList> TabularTextReader::next() {
    const auto fields = nextFields();
    if (!fields) return std::nullopt;
    QStringList row;
    row.reserve(qsizetype(fields->size()));
    for (QStringView field : *fields) row.append(field.toString());
    return row;
}

qsizetype splitTabularLine(QStringView rest, QChar separator, std::span<QStringView, kMaxFields> fields) {
    qsizetype count = 0;
    for (int column = 1; column <= kMaxFields; ++column) {
        const qsizetype p = rest.indexOf(separator);
        if (p >= 0) {
            fields[std::size_t(count++)] = rest.left(p);
            rest = rest.mid(p + 1);
        } else if (rest.isEmpty()) {
            break;
        } else {
            fields[std::size_t(count++)] = rest;
            rest = {};
        }
    }
    return count;
}

std::vector<QStringList> ReadTabularTextFile(QIODevice& device, QChar separator) {
    std::vector<QStringList> rows;
    TabularTextReader reader(device, separator);
    while (auto row = reader.next()) rows.push_back(std::move(*row));
    return rows;
}

}  // namespace qm764::files
