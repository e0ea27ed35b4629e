// Text tables on disk: lines of cells split by TAB or comma, each line ended by CR LF, in the user's
// 8-bit encoding, no header line. The writer hands every line to the operating system as soon as it
// is written, so an export that is cancelled keeps every line written so far; an export writes an
// unnamed new file (a win::ReplacingFile) that takes its target's place at the end, so a failed or
// killed one costs the user no file and leaves nothing behind. The reader gives the rows one at a
// time, so the caller can show progress and stop between lines.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QIODevice>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "platform/win/ReplacingFile.h"

namespace qm764::files {

class TabularTextFile {
public:
    TabularTextFile() = default;
    TabularTextFile(const TabularTextFile&) = delete;
    TabularTextFile& operator=(const TabularTextFile&) = delete;
    ~TabularTextFile() { close(); }

    // The file itself is created anew; an existing one is emptied at once (a log that is never read
    // back). False when it cannot be opened, or is anything but a regular file (a named pipe would hold
    // the open until something reads it).
    bool open(const QString& fileName);
    // For an export: the lines go into a new file in fileName's folder, which takes its place at
    // finish(). Until then an existing file stays as it was, also when the program is killed
    // meanwhile; a file with several names, or in a folder the user may not write, is written in
    // place (win::ReplacingFile). False when nothing can be written.
    bool openReplacing(const QString& fileName);
    bool isOpen() const { return file_.isOpen(); }
    // The line and CR LF, written through at once. False when the write failed.
    bool writeLine(const QString& line);
    // Ends the file; one opened replacing takes its target's place now, with every line written. False
    // when that fails: the target stays as it was unless it was written in place.
    bool finish();
    // Ends the file without finishing it: one opened replacing is removed and its target stays as it
    // was (a failed export).
    void close();
    // Why the last open, write or finish failed, in the system's words.
    QString errorString() const;

private:
    win::ReplacingFile file_;
    QStringEncoder encoder_{QStringConverter::System};
    QByteArray bytes_;  // one line's bytes, its storage kept from line to line
};

// Writes the lines as a file that replaces fileName once all are written; false when it cannot be
// made or a write failed, and then error (if given) receives the sentence for the user.
bool writeTabularTextFile(const QString& fileName, const QStringList& lines, QString* error = nullptr);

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
