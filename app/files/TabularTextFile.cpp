#include "app/files/TabularTextFile.h"

#include <QByteArray>

namespace qm764::files {

bool TabularTextFile::open(const QString& fileName) {
    file_.close();
    file_.setFileName(fileName);
    // Unbuffered: each write goes to the operating system at once, not at close.
    return file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
}

bool TabularTextFile::writeLine(const QString& line) {
    if (!file_.isOpen()) return false;
    QByteArray bytes = encoder_.encode(line);
    bytes += "\r\n";
    return file_.write(bytes) == bytes.size();
}

bool writeTabularTextFile(const QString& fileName, const QStringList& lines) {
    TabularTextFile file;
    if (!file.open(fileName)) return false;
    bool ok = true;
    for (const QString& line : lines) ok = file.writeLine(line) && ok;
    file.close();
    return ok;
}

namespace {

// Each character takes at most four bytes in the user's encoding, so a line of more than this many
// bytes without a line feed holds more than kMaxLineLength characters: it is not read further, which
// keeps a file without line ends from being read into memory whole.
constexpr qint64 kMaxLineBytes = 4 * (kMaxLineLength + 1);

}  // namespace

std::optional<QString> TabularTextReader::nextLine() {
    if (ended_ || device_.atEnd()) {
        ended_ = true;
        return std::nullopt;
    }
    QByteArray bytes = device_.readLine(kMaxLineBytes + 1);
    if (bytes.isEmpty() && device_.atEnd()) {
        ended_ = true;
        return std::nullopt;
    }
    if (bytes.endsWith('\n')) {
        bytes.chop(1);
        if (bytes.endsWith('\r')) bytes.chop(1);
    } else if (device_.atEnd()) {
        // The last line without a line feed; a lone CR before the end still ends it.
        if (bytes.endsWith('\r')) bytes.chop(1);
    }
    // One decoder per line: a line feed never lies inside a character, so no state carries over.
    QStringDecoder decoder(QStringConverter::System);
    QString line = decoder.decode(bytes);
    // Characters, not UTF-16 units: a character beyond the basic plane is kept whole or not at all.
    if (line.size() > kMaxLineLength) {
        qsizetype end = 0;
        for (int n = 0; n < kMaxLineLength && end < line.size(); ++n)
            end += line[end].isHighSurrogate() && end + 1 < line.size() && line[end + 1].isLowSurrogate() ? 2
                                                                                                          : 1;
        if (end < line.size()) {
            line.truncate(end);
            ended_ = true;
        }
    }
    return line;
}

std::optional<QStringList> TabularTextReader::next() {
    const std::optional<QString> line = nextLine();
    if (!line) return std::nullopt;
    if (!line->contains(separator_)) {
        ended_ = true;
        return std::nullopt;
    }
    return splitTabularLine(*line, separator_);
}

QStringList splitTabularLine(const QString& line, QChar separator) {
    QStringList fields;
    QStringView rest = line;
    for (int column = 1; column <= kMaxFields; ++column) {
        const qsizetype p = rest.indexOf(separator);
        if (p >= 0) {
            fields.append(rest.left(p).toString());
            rest = rest.mid(p + 1);
        } else if (rest.isEmpty()) {
            break;
        } else {
            fields.append(rest.toString());
            rest = {};
        }
    }
    return fields;
}

std::vector<QStringList> ReadTabularTextFile(QIODevice& device, QChar separator) {
    std::vector<QStringList> rows;
    TabularTextReader reader(device, separator);
    while (auto row = reader.next()) rows.push_back(std::move(*row));
    return rows;
}

}  // namespace qm764::files
