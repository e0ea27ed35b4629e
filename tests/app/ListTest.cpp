// A text file opened into a table window: its rows, the header rule, Cancel, and the window closed
// while it is being filled.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

#include "OpenFixture.h"
#include "app/files/StringGridModel.h"

using namespace qm764::app::testing;

namespace {

using Rows = std::vector<QStringList>;

struct TableCase {
    const char* name;
    const char* file;
    QByteArray bytes;
    QStringList header;  // columns 0 to 6
    Rows rows;           // columns 1 to 6 of each data row
};

const QStringList ValueHeader{"No", "Date", "Time", "Value", "", "", ""};
const QStringList LeqHeader{"No", "Date", "Time", "SPL", "Leq", "", ""};

class TableWindow : public OpenFixture, public ::testing::WithParamInterface<TableCase> {};

TEST_P(TableWindow, HoldsTheLinesUnderTheirHeader) {
    const TableCase& c = GetParam();
    auto main = openMain();
    const QString path = writeFile(c.file, c.bytes);
    main->OpenFile(path);
    const auto tables = windows<TfrmList>(*main);
    ASSERT_EQ(tables.size(), 1u);
    const TfrmList& table = *tables[0];
    const auto& grid = table.grid();
    QStringList header;
    for (int col = 0; col < grid.ColCount(); ++col) header << grid.Cells(col, 0);
    EXPECT_EQ(header, c.header);
    // One row more than the lines placed, and never fewer than two.
    ASSERT_EQ(grid.RowCount(), std::max(2, int(c.rows.size()) + 1));
    for (int r = 1; r <= int(c.rows.size()); ++r) {
        EXPECT_EQ(grid.Cells(0, r), QString::number(r));
        QStringList cells;
        for (int col = 1; col < 7; ++col) cells << grid.Cells(col, r);
        QStringList expected = c.rows[std::size_t(r - 1)];
        while (expected.size() < 6) expected << QString();
        EXPECT_EQ(cells, expected) << "row " << r;
    }
    // The view shows them all once the reading is over.
    EXPECT_EQ(table.Grid1->model()->rowCount(), grid.RowCount() - 1);
    EXPECT_EQ(table.Grid1->horizontalHeader()->model()->headerData(3, Qt::Horizontal).toString(),
              c.header[3]);
    EXPECT_TRUE(table.Grid1->updatesEnabled());
    EXPECT_EQ(progressWindow(*main, "Open Progress"), nullptr);
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, TableWindow,
    ::testing::Values(
        // A graph's export: date, time and value, no separator at the end.
        TableCase{
            "ChartLines",
            "points.txt",
            "13/12/2026\t10:00:00\t55.5\r\n13/12/2026\t10:00:01\t56.0\r\n13/12/2026\t10:00:02\t57.1\r\n",
            ValueHeader,
            {{"13/12/2026", "10:00:00", "55.5"},
             {"13/12/2026", "10:00:01", "56.0"},
             {"13/12/2026", "10:00:02", "57.1"}}},
        // The LEQ window's rows: a Leq in the first row names the columns SPL and Leq.
        TableCase{"LeqLines",
                  "leq.csv",
                  "13/12/2026,10:00:00,60.1,60.1,\r\n13/12/2026,10:00:01,,,\r\n",
                  LeqHeader,
                  {{"13/12/2026", "10:00:00", "60.1", "60.1"}, {"13/12/2026", "10:00:01", "", ""}}},
        TableCase{"LeqFirstEmpty",
                  "leq.txt",
                  "13/12/2026\t10:00:00\t\t\t\r\n13/12/2026\t10:00:01\t60.1\t60.1\t\r\n",
                  ValueHeader,
                  {{"13/12/2026", "10:00:00", "", ""}, {"13/12/2026", "10:00:01", "60.1", "60.1"}}},
        // A table window's own rows: six cells each followed by the separator.
        TableCase{
            "GridLines", "grid.txt", "a\tb\tc\td\te\tf\t\r\n", LeqHeader, {{"a", "b", "c", "d", "e", "f"}}},
        // Commas in a .txt file: no line holds a separator, the table stays empty.
        TableCase{"CommasInTxt", "commas.txt", "13/12/2026,10:00:00,55.5\r\n", ValueHeader, {}},
        TableCase{
            "EmptyThirdLine", "gap.TXT", "1\ta\n2\tb\n\n4\td\n", ValueHeader, {{"1", "a"}, {"2", "b"}}}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

using TableWindowLife = OpenFixture;

TEST_F(TableWindowLife, CaptionGridAndTheGraphButton) {
    auto main = openMain();
    const QString path = writeFile("points.txt", "13/12/2026\t10:00:00\t55.5\r\n");
    main->OpenFile(path);
    ASSERT_EQ(windows<TfrmList>(*main).size(), 1u);
    QPointer<TfrmList> table = windows<TfrmList>(*main)[0];
    EXPECT_EQ(table->windowTitle(), QDir::toNativeSeparators(path));
    QTableView& grid = *table->Grid1;
    EXPECT_EQ(grid.model()->columnCount(), 7);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid.selectionMode(), QAbstractItemView::ContiguousSelection);
    EXPECT_FALSE(grid.verticalHeader()->isVisible());
    EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), 18);
    EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
    // Dates are not cut short, whatever the font; no column that holds a text is narrower than laid
    // out. The columns blank all the way down take little room: the whole table is in view, no scroll
    // bar leads to columns with nothing in them.
    EXPECT_GT(grid.columnWidth(1), grid.fontMetrics().horizontalAdvance("13/12/2026"));
    EXPECT_EQ(grid.columnWidth(3), 64);
    EXPECT_LT(grid.columnWidth(5), 64);
    QCoreApplication::processEvents();
    EXPECT_LE(grid.horizontalHeader()->length(), grid.viewport()->width());
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&grid)->text(QAccessible::Name).isEmpty());

    // Active, it offers itself to Output Tabular to graph; a graph window takes the offer back.
    EXPECT_TRUE(main->btnOutputToGraph->isEnabled());
    auto* graph = new TfrmGraph(*main);
    activate(*main, graph);
    EXPECT_FALSE(main->btnOutputToGraph->isEnabled());
    activate(*main, table);
    EXPECT_TRUE(main->btnOutputToGraph->isEnabled());

    // Closed, it frees itself.
    main->frameOf(table)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(table.isNull());
}

TEST_F(TableWindowLife, CancelStopsBeforeTheLineJustReadIsPlaced) {
    auto main = openMain();
    const QString path = writeFile("points.txt", "1\ta\r\n2\tb\r\n3\tc\r\n");
    // Clicked while the messages of the first line are handled: that line is placed, the next is
    // read and not placed.
    atFirstHandOver([&] {
        TfrmScope* progress = progressWindow(*main, "Open Progress");
        ASSERT_TRUE(progress);
        EXPECT_TRUE(progress->BitBtn2->isVisible());
        EXPECT_EQ(progress->SText1->text(), "1");
        progress->BitBtn2->click();
    });
    main->OpenFile(path);
    const auto tables = windows<TfrmList>(*main);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->grid().RowCount(), 2);
    EXPECT_EQ(tables[0]->grid().Cells(2, 1), "a");
    EXPECT_EQ(progressWindow(*main, "Open Progress"), nullptr);
    // The commands the loop held come back.
    EXPECT_TRUE(main->Open1->isEnabled());
    EXPECT_TRUE(main->SpeedButton1->isEnabled());
    EXPECT_TRUE(main->btnOutputToGraph->isEnabled());
}

TEST_F(TableWindowLife, ClosedWhileItFillsItIsNotTouchedAgain) {
    // Freed at once, or only closed and waiting to be freed: either way the reading ends there.
    for (const bool freedAtOnce : {true, false}) {
        SCOPED_TRACE(freedAtOnce ? "freed at once" : "freed later");
        auto main = openMain();
        const QString path = writeFile("points.txt", "1\ta\r\n2\tb\r\n3\tc\r\n");
        QPointer<TfrmList> table;
        atFirstHandOver([&] {
            table = windows<TfrmList>(*main).at(0);
            // Another open waits for this one to end.
            EXPECT_FALSE(main->Open1->isEnabled());
            EXPECT_FALSE(main->SpeedButton1->isEnabled());
            main->frameOf(table)->close();
            if (freedAtOnce) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        main->OpenFile(path);
        EXPECT_EQ(table.isNull(), freedAtOnce);
        if (table) {
            EXPECT_EQ(table->grid().dataRowCount(), 0);
        }
        EXPECT_TRUE(windows<TfrmList>(*main).empty());
        EXPECT_EQ(progressWindow(*main, "Open Progress"), nullptr);
        EXPECT_TRUE(main->Open1->isEnabled());
    }
}

}  // namespace
