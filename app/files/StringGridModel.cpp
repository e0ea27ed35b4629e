/*
 * Holds a grid's texts for Qt views. appendRow copies each row's fields into the single pool_ and
 * records where the row starts and where each field ends; field() cuts a cell back out of those
 * offsets, and Cells() answers in the grid's own terms by adding the header and row numbers. The
 * Qt overrides show the grid without its header row and only as far as published_ reaches.
 * publish() is the one step that moves published_ and signals views.
 */
#include "app/files/StringGridModel.h"

#include <algorithm>

namespace qm764::files {

// minRowCount is raised to at least 1, so the header row always counts.
StringGridModel::StringGridModel(const QStringList& header, int minRowCount, QObject* parent)
    : QAbstractTableModel(parent), header_(header), minRowCount_(std::max(1, minRowCount)) {}

int StringGridModel::RowCount() const {
    // The header plus the data rows, raised to the minimum: no data and a minimum of 2 give 2.
    return std::max(dataRowCount() + 1, minRowCount_);
}

QStringView StringGridModel::field(int row, int col) const {
    // Each row holds ColCount() - 1 ends. With 4 columns, row 2's ends sit at indexes 6, 7 and 8,
    // so column 3 runs from fieldEnd_[7] to fieldEnd_[8]. Column 1 begins at the row's start.
    const std::size_t fields = std::size_t(ColCount() - 1);
    const std::size_t base = std::size_t(row) * fields;
    const std::uint32_t begin = col == 1 ? 0 : fieldEnd_[base + std::size_t(col) - 2];
    const std::uint32_t end = fieldEnd_[base + std::size_t(col) - 1];
    return QStringView(pool_.data() + rowStart_[std::size_t(row)] + begin, qsizetype(end - begin));
}

QString StringGridModel::Cells(int col, int row) const {
    if (col < 0 || col >= ColCount() || row < 0) return {};
    if (row == 0) return header_.at(col);
    if (row > dataRowCount()) return {};
    // Row numbers are made here, not stored.
    if (col == 0) return QString::number(row);
    // row is 1-based over the data, while field() counts from 0.
    return field(row - 1, col).toString();
}

void StringGridModel::setHeader(int col, const QString& text) {
    if (col < 0 || col >= ColCount()) return;
    header_[col] = text;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void StringGridModel::appendRow(std::span<const QStringView> fields) {
    const std::size_t columns = std::size_t(ColCount() - 1);
    // The start is recorded before the texts go in, so the row's ends count from here.
    rowStart_.push_back(pool_.size());
    const std::size_t start = pool_.size();
    for (std::size_t c = 0; c < columns; ++c) {
        // A missing or empty field still gets an end equal to the previous one, a text of length
        // zero. Every row therefore has exactly ColCount() - 1 ends for field() to index.
        if (c < fields.size() && !fields[c].isEmpty()) {
            const char16_t* text = fields[c].utf16();
            pool_.insert(pool_.end(), text, text + fields[c].size());
            lastFilledColumn_ = std::max(lastFilledColumn_, int(c) + 1);
        }
        fieldEnd_.push_back(std::uint32_t(pool_.size() - start));
    }
}

void StringGridModel::appendRow(std::span<const QString> fields) {
    // The views point into the caller's strings, which live for the whole call.
    const std::vector<QStringView> views(fields.begin(), fields.end());
    appendRow(std::span<const QStringView>(views));
}

void StringGridModel::reserveRows(int rows) {
    const std::size_t n = std::size_t(std::max(rows, dataRowCount()));
    const std::size_t stored = rowStart_.size();
    // The average characters per stored row, rounded up. For example, 100 characters over 3 rows
    // give 34, so 1600 rows reserve 1600 * 34 + 100 * 34 = 57800 characters, a sixteenth more than
    // the average asks. With no row stored yet the pool does not grow.
    const std::size_t perRow = stored ? (pool_.size() + stored - 1) / stored : 0;
    rowStart_.reserve(n);
    fieldEnd_.reserve(n * std::size_t(ColCount() - 1));
    pool_.reserve(std::max(pool_.size(), n * perRow + n / 16 * perRow));
}

int StringGridModel::shownRows(int dataRows) const {
    // The rows a view sees are at least the minimum less the header row, so a minimum of 5 shows 4
    // empty rows before any data.
    return std::max(dataRows, minRowCount_ - 1);
}

void StringGridModel::publish() {
    const int stored = dataRowCount();
    // Rows shown empty (below the minimum row count) are filled in place first, then the rest is
    // inserted: a view never sees a shown row change inside an insertion.
    const int filledInPlace = std::min(shownRows(published_), stored);
    if (filledInPlace > published_) {
        const int first = published_;
        published_ = filledInPlace;
        emit dataChanged(index(first, 0), index(filledInPlace - 1, columnCount() - 1));
    }
    if (stored > published_) {
        beginInsertRows({}, published_, stored - 1);
        // published_ moves between begin and end, so rowCount() reports the new count once the
        // insertion ends.
        published_ = stored;
        endInsertRows();
    }
}

void StringGridModel::clear() {
    beginResetModel();
    pool_.clear();
    // shrink_to_fit hands back the memory of a large grid; the header and the minimum row count
    // stay.
    pool_.shrink_to_fit();
    rowStart_.clear();
    rowStart_.shrink_to_fit();
    fieldEnd_.clear();
    fieldEnd_.shrink_to_fit();
    published_ = 0;
    lastFilledColumn_ = 0;
    endResetModel();
}

int StringGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows(published_);
}

int StringGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColCount();
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
    // Unpublished rows, including the empty ones below the minimum, show an empty text.
    if (!index.isValid() || index.row() >= published_)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    // A view's row 0 is grid row 1, the first row below the header.
    return Cells(index.column(), index.row() + 1);
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) &&
        section >= 0 && section < ColCount())
        return header_.at(section);
    // Vertical headers and other roles get the base class's answer.
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace qm764::files
