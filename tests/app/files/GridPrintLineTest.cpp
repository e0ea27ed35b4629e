/*
 * Checks how gridPrintLine pads cells into fixed-width fields, from a bare list of cells and from
 * a StringGridModel row. Expected lines are built with spaces() so each field's padding can be
 * read off. A cell short of its field gets two spaces per missing character: fields are 10
 * characters wide, 17 in the third (time) column. A longer cell is kept whole. The grid tests show
 * that the grid's last column is left out of the printed line.
 */
#include "app/files/GridPrintLine.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "app/files/StringGridModel.h"

using qm764::files::gridPrintLine;
using qm764::files::StringGridModel;

namespace {

QString spaces(int n) {
    return QString(n, u' ');
}

// Wraps the list's contiguous storage in a span, a view rather than a copy, because gridPrintLine
// takes a span of cells.
QString lineOf(const QStringList& cells) {
    return gridPrintLine(std::span<const QString>(cells.data(), cells.size()));
}

struct LineCase {
    const char* what;
    QStringList cells;
    QString expected;
};

class PrintLine : public ::testing::TestWithParam<LineCase> {};

// Compares as std::string so a failure prints both lines; the streamed description tells the cases
// apart.
TEST_P(PrintLine, SpacesFollowTheRule) {
    const LineCase& c = GetParam();
    EXPECT_EQ(lineOf(c.cells).toStdString(), c.expected.toStdString()) << c.what;
}

// Cases are named by index, because gtest accepts only letters, digits and underscores in names
// and the descriptions hold spaces.
INSTANTIATE_TEST_SUITE_P(
    Cells, PrintLine,
    ::testing::Values(LineCase{"a table row: two spaces per missing character, a full date none",
                               {"1", "05/03/2009", "14:03:22", "65.3", "", ""},
                               "1" + spaces(18) + "05/03/2009" + "14:03:22" + spaces(18) + "65.3" +
                                   spaces(12) + spaces(20) + spaces(20)},
                      LineCase{"cells at their width run into the next field",
                               {"1234567890", "abcdefghij", "12345678901234567", "x"},
                               "1234567890abcdefghij12345678901234567x" + spaces(18)},
                      LineCase{"cells over their width are kept whole, with no spaces",
                               {"12345678901", "", "123456789012345678", ""},
                               "12345678901" + spaces(20) + "123456789012345678" + spaces(20)},
                      LineCase{"empty cells: 20 spaces, 34 in the time column",
                               {"", "", "", ""},
                               spaces(20) + spaces(20) + spaces(34) + spaces(20)},
                      LineCase{"one character short of the time column's width",
                               {"7", "d", "1234567890123456"},
                               "7" + spaces(18) + "d" + spaces(18) + "1234567890123456" + spaces(2)},
                      LineCase{"no cells", {}, ""}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return "Case" + std::to_string(info.index); });

TEST(GridPrintLine, TableGridPrintsHeaderAndRowsWithoutItsLastColumn) {
    // The last header is named and the first row puts "hidden" in that column, so either would
    // show up if the printer kept it.
    StringGridModel grid({"No", "Date", "Time", "Value", "", "", "last"});
    grid.appendRow(QStringList{"05/03/2009", "14:03:22", "65.3", "", "", "hidden"});
    grid.appendRow(QStringList{"05/03/2009", "14:03:23", "65.8"});
    grid.appendRow(QStringList{"05/03/2009", "14:03:24", "66.1"});
    // Header plus three rows: the first appendRow fills the empty row 1 instead of adding a row,
    // so rows 1 to 3 exist for the loop.
    ASSERT_EQ(grid.RowCount(), 4);

    // Worked widths: "No" is 8 short of 10, giving 16 spaces; "Time" is 13 short of 17, giving 26;
    // "Value" is 5 short, giving 10; each empty header gives 20.
    const QString header = "No" + spaces(16) + "Date" + spaces(12) + "Time" + spaces(26) + "Value" +
                           spaces(10) + spaces(20) + spaces(20);
    EXPECT_EQ(gridPrintLine(grid, 0).toStdString(), header.toStdString());
    const char* times[] = {"14:03:22", "14:03:23", "14:03:24"};
    const char* values[] = {"65.3", "65.8", "66.1"};
    for (int row = 1; row <= 3; ++row) {
        // Column 0 holds the row number the grid fills in itself, so row 1 prints "1" followed by
        // 18 spaces.
        const QString expected = QString::number(row) + spaces(18) + "05/03/2009" + times[row - 1] +
                                 spaces(18) + values[row - 1] + spaces(12) + spaces(20) + spaces(20);
        EXPECT_EQ(gridPrintLine(grid, row).toStdString(), expected.toStdString());
    }
}

TEST(GridPrintLine, LeqGridPrintsFourFieldsWithoutTheLeq) {
    // With five columns the fifth, Leq, is the one left out, so the line ends with SPL's 14 spaces
    // for its 7 missing characters.
    StringGridModel grid({"No", "Date", "TIME", "SPL", "Leq"});
    grid.appendRow(QStringList{"05/03/2009", "14:03:22", "65.3", "71.2"});

    EXPECT_EQ(
        gridPrintLine(grid, 0).toStdString(),
        ("No" + spaces(16) + "Date" + spaces(12) + "TIME" + spaces(26) + "SPL" + spaces(14)).toStdString());
    EXPECT_EQ(
        gridPrintLine(grid, 1).toStdString(),
        ("1" + spaces(18) + "05/03/2009" + "14:03:22" + spaces(18) + "65.3" + spaces(12)).toStdString());
}

}  // namespace
