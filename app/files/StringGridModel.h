// The texts of a table window or of the LEQ window's table, in the shape the windows speak of: row 0
// is the header, column 0 the row number, rows 1.. the data. Rows are only ever appended (or all
// cleared), so they are kept in one text pool with a few offsets per row: a million rows of date,
// time and level take tens of megabytes, not the gigabyte a cell object each would.
//
// Views learn of appended rows only when publish() is called, so a loop that appends a million rows
// can tell an attached view once per batch instead of once per row.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <span>
#include <vector>

namespace qm764::files {

class StringGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // header: the texts of row 0, one per column, column 0 ("No") included. minRowCount: the fewest
    // rows the grid has, header included; the rows between the data and that count are empty.
    explicit StringGridModel(const QStringList& header, int minRowCount = 2, QObject* parent = nullptr);

    // The grid's terms: rows with the header row, columns with the row-number column.
    int RowCount() const;
    int ColCount() const { return int(header_.size()); }
    // Row 0 is the header; column 0 of a data row its number; empty outside the data.
    QString Cells(int col, int row) const;
    // The rows that hold data (RowCount() - 1 or fewer).
    int dataRowCount() const { return int(rowStart_.size()); }
    // The last column that holds a text in any data row; 0 when none does.
    int lastFilledColumn() const { return lastFilledColumn_; }

    void setHeader(int col, const QString& text);
    // Appends a row: fields[i] goes to column i + 1; fields beyond the last column are dropped.
    void appendRow(std::span<const QStringView> fields);
    void appendRow(std::span<const QString> fields);
    void appendRow(const QStringList& fields) {
        appendRow(std::span<const QString>(fields.data(), fields.size()));
    }
    // Room for this many data rows in all, with texts as long as those appended so far on average:
    // a caller that knows about how many rows will come saves the copies and the memory of growing.
    void reserveRows(int rows);
    // Tells attached views of the rows appended since the last call.
    void publish();
    // Back to the header row alone.
    void clear();

    // The model as a view sees it: the grid without its header row, whose texts are the horizontal
    // header. Only published rows are shown.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int shownRows(int dataRows) const;
    QStringView field(int row, int col) const;  // row 0-based over the data, col >= 1

    QStringList header_;
    int minRowCount_;
    int published_ = 0;
    int lastFilledColumn_ = 0;
    std::vector<char16_t> pool_;
    std::vector<std::size_t> rowStart_;    // where each row's texts begin in pool_
    std::vector<std::uint32_t> fieldEnd_;  // per row, the end of each of columns 1.. relative to its start
};

}  // namespace qm764::files
