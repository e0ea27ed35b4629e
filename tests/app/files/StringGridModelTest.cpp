/*
 * Checks StringGridModel's two views of the same cells. The Cells(column, row) accessors count the
 * header as row 0 and show one empty row under it until data arrives. The Qt item-model interface
 * that views read only sees appended rows once publish() is called. appendRow fills data columns
 * from 1 on and numbers column 0 itself.
 */
#include "app/files/StringGridModel.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QSignalSpy>

using qm764::files::StringGridModel;

namespace {

StringGridModel tableGrid() {
    return StringGridModel({"No", "Date", "Time", "Value", "", "", ""});
}

}  // namespace

TEST(StringGridModel, CellsInGridTerms) {
    StringGridModel grid = tableGrid();
    EXPECT_EQ(grid.RowCount(), 2);  // header and one empty row
    EXPECT_EQ(grid.ColCount(), 7);
    EXPECT_EQ(grid.Cells(0, 0), "No");
    EXPECT_EQ(grid.Cells(1, 1), "");
    EXPECT_EQ(grid.Cells(0, 1), "");

    // The first append lands in the empty row 1. The second gives seven fields to six data
    // columns, so "dropped" is lost. The empty list still adds row 3, which is numbered but blank.
    grid.appendRow(QStringList{"05/03/2009", "14:03:22", "65.3"});
    grid.appendRow(QStringList{"a", "", "b", "4", "5", "6", "dropped"});
    grid.appendRow(QStringList{});
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Cells(0, 1), "1");
    EXPECT_EQ(grid.Cells(1, 1), "05/03/2009");
    EXPECT_EQ(grid.Cells(3, 1), "65.3");
    EXPECT_EQ(grid.Cells(4, 1), "");
    EXPECT_EQ(grid.Cells(2, 2), "");
    EXPECT_EQ(grid.Cells(3, 2), "b");
    EXPECT_EQ(grid.Cells(6, 2), "6");
    EXPECT_EQ(grid.Cells(0, 3), "3");
    EXPECT_EQ(grid.Cells(1, 3), "");
    // Out of range in either direction, column 7 or row 4, reads as an empty string.
    EXPECT_EQ(grid.Cells(7, 1), "");
    EXPECT_EQ(grid.Cells(1, 4), "");

    grid.setHeader(3, "SPL");
    EXPECT_EQ(grid.Cells(3, 0), "SPL");
    // Drops every appended row and leaves the header row and a fresh empty row 1.
    grid.clear();
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(1, 1), "");
}

// The last column holding a text in any row, whichever row holds it; trailing empty fields do not count.
TEST(StringGridModel, KnowsTheLastColumnAnyRowFills) {
    StringGridModel grid = tableGrid();
    // Header texts do not count: with no data appended the result is 0.
    EXPECT_EQ(grid.lastFilledColumn(), 0);
    grid.appendRow(QStringList{"05/03/2009", "14:03:22", "65.3", "", ""});
    EXPECT_EQ(grid.lastFilledColumn(), 3);
    grid.appendRow(QStringList{"a", "", "", "", "e"});
    grid.appendRow(QStringList{"b"});
    EXPECT_EQ(grid.lastFilledColumn(), 5);
    grid.appendRow(QStringList{"a", "b", "c", "d", "e", "f", "dropped"});
    // The seventh field has no column, so the result stops at 6.
    EXPECT_EQ(grid.lastFilledColumn(), 6);
    grid.clear();
    EXPECT_EQ(grid.lastFilledColumn(), 0);
}

TEST(StringGridModel, ViewsSeeRowsOnlyWhenPublished) {
    StringGridModel grid = tableGrid();
    // Checks the model's indexes and signals against Qt's rules for the whole test and aborts on
    // the first breach.
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&grid, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    EXPECT_EQ(grid.rowCount(), 1);  // the empty row 1

    grid.appendRow(QStringList{"a", "b"});
    grid.appendRow(QStringList{"c", "d"});
    // Appended rows stay out of the item model until publish().
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.data(grid.index(0, 1)).toString(), "");
    grid.publish();
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(changed.size(), 1);  // the empty row became row 1
    // Model row 1 is grid row 2: model rows are grid rows shifted past the header, with columns
    // unchanged.
    EXPECT_EQ(grid.data(grid.index(1, 2)).toString(), "d");
    EXPECT_EQ(grid.headerData(3, Qt::Horizontal).toString(), "Value");

    // Nothing new to publish, so no second insertion is signalled.
    grid.publish();
    EXPECT_EQ(inserted.size(), 1);
    grid.clear();
    EXPECT_EQ(grid.rowCount(), 1);
}
