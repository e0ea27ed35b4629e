// Text tables on disk: lines of cells split by TAB or comma, each line ended by CR LF, in the user's
// 8-bit encoding, no header line. The writer hands every line to the operating system as soon as it
// is written, so an export that is cancelled or cut short keeps every line written so far. The reader
// gives the rows one at a time, so the caller can show progress and stop between lines.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace qm764::files {

class TabularTextFile {
public:
    // The file is created anew; an existing one is emptied. False when it cannot be opened.
    bool open(const QString& fileName);
    bool isOpen() const { return file_.isOpen(); }
    // The line and CR LF, written through at once. False when the write failed; the export does not
    // stop for that, as a full disk shows itself in the file anyway.
    bool writeLine(const QString& line);
    void close() { file_.close(); }
    // Why the last open or write failed, in the system's words.
    QString errorString() const { return file_.errorString(); }

private:
    QFile file_;
    QStringEncoder encoder_{QStringConverter::System};
    QByteArray bytes_;  // one line's bytes, its storage kept from line to line
};

// Writes the lines into a file created anew; false when it cannot be opened or a write failed.
bool writeTabularTextFile(const QString& fileName, const QStringList& lines);

// The most characters a line gives; a longer line gives this many and ends the reading.
inline constexpr int kMaxLineLength = 179;
// The most fields a row keeps; what follows them is dropped.
inline constexpr int kMaxFields = 6;

// Reads rows from a text table, one per call. The reading ends at the end of the data, at a line
// that holds no separator (an empty line too) and after a line of more than kMaxLineLength
// characters. Fields are neither trimmed nor unquoted; a separator at the end of a line adds no
// field, two adjacent ones give an empty field. Bytes that are not valid in the encoding are taken
// as replacement characters rather than losing the line.
class TabularTextReader {
public:
    // The device stays the caller's and must outlive the reader.
    TabularTextReader(QIODevice& device, QChar separator);

    // The next row, or nothing once the reading has ended (and from then on).
    std::optional<QStringList> next();
    // The same without a copy: the fields stay valid until the next call.
    std::optional<std::span<const QStringView>> nextFields();

private:
    bool nextLine();

    QIODevice& device_;
    QChar separator_;
    bool ended_ = false;
    // Kept from line to line, so a row costs no allocation. Each line is decoded on its own: a line
    // feed never lies inside a character, and an incomplete one at a line's end is replaced.
    QByteArray bytes_;
    QString line_;
    QStringDecoder decoder_;
    std::array<QStringView, kMaxFields> fields_;
};

// The fields of one line, at most kMaxFields; the views point into the line.
qsizetype splitTabularLine(QStringView line, QChar separator, std::span<QStringView, kMaxFields> fields);

// All rows at once, for callers that need no progress.
std::vector<QStringList> ReadTabularTextFile(QIODevice& device, QChar separator);

}  // namespace qm764::files
