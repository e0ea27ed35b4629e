// The lines of a text table and the span of points or rows that an export writes. Plain texts and
// numbers, so the export loops of the windows only hand them to the file.
#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>

#include "app/graph/NullLevel.h"

#include <optional>
#include <vector>

namespace qm764::files {

inline constexpr QChar kTab = u'\t';
inline constexpr QChar kComma = u',';

// One point of a chart: the date of x in the short date format with its century, the time of day of
// x in the long time format and y with one decimal, separated by the separator, none after the last
// cell.
// x is a chart time (days since 30 December 1899); a value that is no date gives empty date and time.
// A y equal to the chart's null value is no level: its cell stays empty.
QString ChartTextLine(double x, float y, QChar separator, const QLocale& locale,
                      double nullLevel = graph::kNoNullLevel);

// ChartTextLine for a run of points, cheap enough for a million lines: the locale's formats are read
// once, the date text is kept while the day stays the same, level texts are kept by value (a meter's
// levels come in tenths of a dB, so few values recur), and the usual time formats are written without
// the locale's general formatter. The texts are exactly ChartTextLine's.
class ChartLineFormatter {
public:
    ChartLineFormatter(const QLocale& locale, QChar separator, double nullLevel = graph::kNoNullLevel);
    // The line of one point, written over out (whose storage is reused from line to line).
    void format(double x, float y, QString& out);

private:
    struct TimeToken {
        enum Kind { Literal, Hour24, Hour12, Minute, Second, AmPm } kind;
        int width = 0;  // 1 or 2 digits; for AmPm 1 upper case, -1 lower case
        QString text;   // of a literal
    };
    bool parseTimeFormat(const QString& format);
    void appendTime(QString& out, const QTime& time) const;
    const QString& levelText(float y);

    QLocale locale_;
    QChar separator_;
    double nullLevel_;
    QString dateFormat_;
    QString timeFormat_;
    std::vector<TimeToken> timeTokens_;
    bool directTime_ = false;  // the time format is one timeTokens_ writes alike
    qint64 day_ = 0;
    bool dayKnown_ = false;
    QString dateText_;
    struct LevelSlot {
        quint32 bits = 0;
        bool used = false;
        QString text;
    };
    std::vector<LevelSlot> levels_;
};

// One row of a grid: the cells of columns 1 to n - 1 (the row number in column 0 is left out), each
// followed by the separator, the last one too.
QString GridTextLine(const QStringList& cells, QChar separator);

// The message when From or To is not a whole number.
inline constexpr char16_t kInvalidInteger[] = u"invalid integer";

// 1-based, both ends written: point k of a chart is its index k - 1, row 1 of a grid the first row
// below the header. last < first means nothing to write.
struct Span {
    int first = 1;
    int last = 0;
    int lineCount() const { return last >= first ? last - first + 1 : 0; }
};

// A span, or no span and the message to show.
struct SpanResult {
    std::optional<Span> span;
    QString message;
};

// The range the user chose: everything, or From and To as typed (their absolute values), against
// the count of points or rows. The order of the rules matters: a reversed pair is exchanged before
// To is capped at the count, and From 0 becomes 1 last, so From 0 and To 0 write nothing.
SpanResult spanRule(bool all, const QString& fromText, const QString& toText, int count);

}  // namespace qm764::files
